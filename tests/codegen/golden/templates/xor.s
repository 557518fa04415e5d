; 0 8F 00 00 ""
; 1 8F 01 00 " brset BL,T; bset L; bra $$;T: bclr L"
	brset	lbit,L2
	bset	lbit
	bra	L4
L2:
	bclr	lbit
L4:
; 2 8F 0F 00 " brset BL,T; bset L; bra $$;T: bclr L"
	brset	lbit,L6
	bset	lbit
	bra	L01
L6:
	bclr	lbit
L01:
; 3 8D 0F 80 selector 7
; 4 ED 0F 80 selector 7
; 5 84 0F 80 selector 7
; 6 E4 0F 80 selector 7
; 7 42 0F 04 "N4BR"
	eor	#3
; 8 42 A2 04 "N4BR"
	eor	zp2
; 9 82 0F 05 "Ma BL;N4BR;Ca L"
	lda	zp
	eor	#3
	sta	zp
; 10 82 42 05 "N4BL;Ca L"
	eor	zp
	sta	zp
; 11 E2 0F 01 "Kgetb;N4BR;Kputb"
	jsr	c_getb
	.dcall	"_f:c_getb"
	eor	#3
	jsr	c_putb
	.dcall	"_f:c_putb"
; 12 45 0D 00 "N4VR"
	eor	#53
; 13 45 0E 00 "Pa;YM;N4HR;YC;Ga"
	sta	c_reg+1
	txa
	eor	#18
	tax
	lda	c_reg+1
; 14 45 0F 00 "N4VR;Pa;YM;N4HR;YC;Ga"
	eor	#3
	sta	c_reg+1
	txa
	eor	#0
	tax
	lda	c_reg+1
; 15 45 A5 00 "N4VR;Pa;YM;N4HR;YC;Ga"
	eor	zp2+1
	sta	c_reg+1
	txa
	eor	zp2
	tax
	lda	c_reg+1
; 16 85 0D 01 "Ma VL;N4VR;Ca VL"
	lda	zp+1
	eor	#53
	sta	zp+1
; 17 85 A5 01 "Ma VL;N4VR;Ca VL;Ma HL;N4HR;Ca HL"
	lda	zp+1
	eor	zp2+1
	sta	zp+1
	lda	zp
	eor	zp2
	sta	zp
; 18 85 45 01 "N4VL;Ca VL;YM;N4HL;Ca HL"
	eor	zp+1
	sta	zp+1
	txa
	eor	zp
	sta	zp
; 19 48 88 00 "&R?1Klxor?Kxlxor?"
	ldx	#zp2
	jsr	c_xlxor
	.dcall	"_f:c_xlxor"
; 20 88 48 00 "&L?1Klgxor?Kxlgxor?"
	ldx	#zp
	jsr	c_xlgxor
	.dcall	"_f:c_xlgxor"
