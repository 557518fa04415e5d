; 0 8F 00 00 ""
; 1 8F 0F 00 " bset BL"
	bset	lbit
; 2 8D 0F 81 selector 6
; 3 F2 01 00 "F3L"
	inca
; 4 F2 09 00 "F4L"
	deca
; 5 42 0F 00 "F1BR"
	add	#3
; 6 42 A2 00 "F1BR"
	add	zp2
; 7 C2 01 06 "F3 BL"
	inc	zp
; 8 C2 02 06 "F3 BL;F3 L"
	inc	zp
	inc	zp
; 9 C2 03 06 "F3 BL;F3 L;F3 L"
	inc	zp
	inc	zp
	inc	zp
; 10 C2 09 06 "F4 BL"
	dec	zp
; 11 82 01 05 "Ma BL;F3a;Ca L"
	lda	zp
	inca
	sta	zp
; 12 82 A2 05 "Ma BL;F1R;Ca L"
	lda	zp
	add	zp2
	sta	zp
; 13 82 42 05 "F1BL;Ca L"
	add	zp
	sta	zp
; 14 45 01 00 "F3a; bne T;F3Y"
	inca
	bne	L2
	incx
L2:
; 15 C5 01 02 "F3 VL; bne T;F3 HL"
	inc	zp+1
	bne	L4
	inc	zp
L4:
; 16 45 0D 00 "F1VR; bcc T;F3Y"
	add	#53
	bcc	L6
	incx
L6:
; 17 C5 0D 03 "Ma VL;F1VR;Ca VL; bcc T;F3 HL"
	lda	zp+1
	add	#53
	sta	zp+1
	bcc	L01
	inc	zp
L01:
; 18 45 0F 00 "F1VR;Pa;YM; adc HR;YC;Ga"
	add	#3
	sta	c_reg+1
	txa
	adc	#0
	tax
	lda	c_reg+1
; 19 85 0E 01 "Ma HL;F1HR;Ca HL"
	lda	zp
	add	#18
	sta	zp
; 20 45 81 80 selector 67
; 21 C5 41 83 selector 66
; 22 45 82 00 "F1BR; bcc T;F3Y"
	add	zp2
	bcc	L21
	incx
L21:
; 23 C5 42 03 "F1VL;Ca VL; bcc T;F3 HL"
	add	zp+1
	sta	zp+1
	bcc	L41
	inc	zp
L41:
; 24 45 A5 00 "F1VR;Pa;YM; adc HR;YC;Ga"
	add	zp2+1
	sta	c_reg+1
	txa
	adc	zp2
	tax
	lda	c_reg+1
; 25 85 A5 01 "Ma VL;F1VR;Ca VL;Ma HL; adc HR;Ca HL"
	lda	zp+1
	add	zp2+1
	sta	zp+1
	lda	zp
	adc	zp2
	sta	zp
; 26 85 45 01 "F1VL;Ca VL;YM; adc HL;Ca HL"
	add	zp+1
	sta	zp+1
	txa
	adc	zp
	sta	zp
; 27 48 88 00 "&R?1Kladd?Kxladd?"
	ldx	#zp2
	jsr	c_xladd
	.dcall	"_f:c_xladd"
; 28 88 48 00 "&L?1Klgadd?Kxlgadd?"
	ldx	#zp
	jsr	c_xlgadd
	.dcall	"_f:c_xlgadd"
; 29 49 89 00 "&R?1Kfadd?Kxfadd?"
	ldx	#zp2
	jsr	c_xfadd
	.dcall	"_f:c_xfadd"
; 30 89 49 00 "&L?1Kfgadd?Kxfgadd?"
	ldx	#zp
	jsr	c_xfgadd
	.dcall	"_f:c_xfgadd"
