; 0 8F 00 00 ""
; 1 8F 01 00 " brset BL,T; bset L; bra $$;T: bclr L"
	brset	lbit,L2
	bset	lbit
	bra	L4
L2:
	bclr	lbit
L4:
; 2 8F 0F 00 " bset BL"
	bset	lbit
; 3 8D 0F 81 selector 6
; 4 F2 01 00 "F4L"
	deca
; 5 42 0F 00 "F2BR"
	sub	#3
; 6 42 A2 00 "F2BR"
	sub	zp2
; 7 C2 01 06 "F4 BL"
	dec	zp
; 8 C2 02 06 "F4 BL;F4 L"
	dec	zp
	dec	zp
; 9 C2 03 06 "F4 BL;F4 L;F4 L"
	dec	zp
	dec	zp
	dec	zp
; 10 82 01 05 "Ma BL;F4a;Ca L"
	lda	zp
	deca
	sta	zp
; 11 82 A2 05 "Ma BL;F2R;Ca L"
	lda	zp
	sub	zp2
	sta	zp
; 12 82 42 05 "F2BL;Z3a;Ca L"
	sub	zp
	nega
	sta	zp
; 13 45 0F 00 "F2VR;Pa;YM; sbc HR;YC;Ga"
	sub	#3
	sta	c_reg+1
	txa
	sbc	#0
	tax
	lda	c_reg+1
; 14 C5 0D 03 "Ma VL;F2VR;Ca VL; bcc T;F4 HL"
	lda	zp+1
	sub	#53
	sta	zp+1
	bcc	L6
	dec	zp
L6:
; 15 85 0E 01 "Ma HL;F2HR;Ca HL"
	lda	zp
	sub	#18
	sta	zp
; 16 45 A1 80 selector 67
; 17 C5 91 83 selector 66
; 18 45 A2 00 "F2BR; bcc T;F4Y"
	sub	zp2
	bcc	L01
	decx
L01:
; 19 C5 92 03 "Ma VL;F2BR;Ca VL; bcc T;F4 HL"
	lda	zp+1
	sub	zp2
	sta	zp+1
	bcc	L21
	dec	zp
L21:
; 20 45 A5 00 "F2VR;Pa;YM; sbc HR;YC;Ga"
	sub	zp2+1
	sta	c_reg+1
	txa
	sbc	zp2
	tax
	lda	c_reg+1
; 21 85 A5 01 "Ma VL;F2VR;Ca VL;Ma HL; sbc HR;Ca HL"
	lda	zp+1
	sub	zp2+1
	sta	zp+1
	lda	zp
	sbc	zp2
	sta	zp
; 22 48 88 00 "&R?1Klsub?Kxlsub?"
	ldx	#zp2
	jsr	c_xlsub
	.dcall	"_f:c_xlsub"
; 23 88 48 00 "&L?1Klgsub?Kxlgsub?"
	ldx	#zp
	jsr	c_xlgsub
	.dcall	"_f:c_xlgsub"
; 24 49 89 00 "&R?1Kfsub?Kxfsub?"
	ldx	#zp2
	jsr	c_xfsub
	.dcall	"_f:c_xfsub"
; 25 89 49 00 "&L?1Kfgsub?Kxfgsub?"
	ldx	#zp
	jsr	c_xfgsub
	.dcall	"_f:c_xfgsub"
