; 0 8F 00 8D selector 0
; 1 F1 00 1C "Z1L"
	tsta
; 2 C1 00 1E "Z1 BL"
	tst	zp
; 3 F1 A1 3C "?7X?Z2?BR"
	cmp	zp2
; 4 8D 0F 8D selector 0
; 5 ED 0F 8D selector 0
; 6 F2 00 1C "Z1L"
	tsta
; 7 C2 00 1E "Z1 BL"
	tst	zp
; 8 F2 A2 3C "?7X?Z2?BR"
	cmp	zp2
; 9 73 0F 8C selector 9
; 10 73 0F 94 selector 9
; 11 73 0F A4 selector 9
; 12 73 0F BC selector 9
; 13 73 63 8C selector 9
; 14 73 63 94 selector 9
; 15 73 63 A4 selector 9
; 16 73 63 BC selector 9
; 17 73 43 8C selector 9
; 18 73 43 94 selector 9
; 19 73 43 A4 selector 9
; 20 73 43 BC selector 9
; 21 83 A3 0D "Ma VL;XVR; bne $$;Ma HL;XHR"
	lda	zp+1
	cmp	zp2+1
	bne	L2
	lda	zp
	cmp	zp2
L2:
; 22 83 A3 35 "Ma VL;F2VR;Ma HL; sbc HR"
	lda	zp+1
	sub	zp2+1
	lda	zp
	sbc	zp2
; 23 84 0F 8D selector 0
; 24 E4 0F 8D selector 0
; 25 75 0F 8C selector 9
; 26 75 0F 94 selector 9
; 27 75 0F A4 selector 9
; 28 75 0F BC selector 9
; 29 75 65 8C selector 9
; 30 75 65 94 selector 9
; 31 75 65 A4 selector 9
; 32 75 65 BC selector 9
; 33 75 45 8C selector 9
; 34 75 45 94 selector 9
; 35 75 45 A4 selector 9
; 36 75 45 BC selector 9
; 37 85 A5 0D "Ma VL;XVR; bne $$;Ma HL;XHR"
	lda	zp+1
	cmp	zp2+1
	bne	L4
	lda	zp
	cmp	zp2
L4:
; 38 85 A5 35 "Ma VL;F2VR;Ma HL; sbc HR"
	lda	zp+1
	sub	zp2+1
	lda	zp
	sbc	zp2
; 39 46 00 14 "Z1 L"
	tst	c_lreg
; 40 46 00 3D "Klrzmp"
	jsr	c_lrzmp
	.dcall	"_f:c_lrzmp"
; 41 86 00 15 "Ma L"
	lda	zp
; 42 C6 00 16 "Z1 L"
	tst	zp
; 43 86 00 3D "&L?1Klzmp?Kxlzmp?"
	ldx	#zp
	jsr	c_xlzmp
	.dcall	"_f:c_xlzmp"
; 44 46 86 3C "&R?1Klcmp?Kxlcmp?"
	ldx	#zp2
	jsr	c_xlcmp
	.dcall	"_f:c_xlcmp"
; 45 48 00 3D "Klrzmp"
	jsr	c_lrzmp
	.dcall	"_f:c_lrzmp"
; 46 88 00 3D "&L?1Klzmp?Kxlzmp?"
	ldx	#zp
	jsr	c_xlzmp
	.dcall	"_f:c_xlzmp"
; 47 48 88 3C "&R?1Klcmp?Kxlcmp?"
	ldx	#zp2
	jsr	c_xlcmp
	.dcall	"_f:c_xlcmp"
; 48 49 00 3C "Z1 L"
	tst	c_lreg
; 49 89 00 3D "Ma L"
	lda	zp
; 50 C9 00 3E "Z1 L"
	tst	zp
; 51 89 00 3D "&L?1Kfzmp?Kxfzmp?"
	ldx	#zp
	jsr	c_xfzmp
	.dcall	"_f:c_xfzmp"
; 52 49 89 3C "&R?1Kfcmp?Kxfcmp?"
	ldx	#zp2
	jsr	c_xfcmp
	.dcall	"_f:c_xfcmp"
