; 0 8F 00 00 " bclr BL"
	bclr	lbit
; 1 8F 0F 00 " bset BL"
	bset	lbit
; 2 8F 42 04 "Z1a; bne T; bclr BL; bra $$;T: bset L"
	tsta
	bne	L2
	bclr	lbit
	bra	L4
L2:
	bset	lbit
L4:
; 3 8F C2 06 "Z1 BR; bne T; bclr L; bra $$;T: bset L"
	tst	zp2
	bne	L6
	bclr	lbit
	bra	L01
L6:
	bset	lbit
L01:
; 4 8F 82 05 "Ma BR; bne T; bclr L; bra $$;T: bset L"
	lda	zp2
	bne	L21
	bclr	lbit
	bra	L41
L21:
	bset	lbit
L41:
; 5 8F 45 04 "Z1Y; bne T;Z1a; bne T; bclr BL; bra $$;T: bset L"
	tstx
	bne	L61
	tsta
	bne	L61
	bclr	lbit
	bra	L02
L61:
	bset	lbit
L02:
; 6 8F 48 04 "Klrzmp; bne T; bclr BL; bra $$;T: bset L"
	jsr	c_lrzmp
	.dcall	"_f:c_lrzmp"
	bne	L22
	bclr	lbit
	bra	L42
L22:
	bset	lbit
L42:
; 7 8F 49 04 "Klrzmp; bne T; bclr BL; bra $$;T: bset L"
	jsr	c_lrzmp
	.dcall	"_f:c_lrzmp"
	bne	L62
	bclr	lbit
	bra	L03
L62:
	bset	lbit
L03:
; 8 8D 0F 80 selector 1
; 9 ED 0F 80 selector 1
; 10 8D 42 80 selector 2
; 11 ED 42 80 selector 2
; 12 8D 45 80 selector 2
; 13 ED 45 80 selector 2
; 14 8D 48 81 selector 2
; 15 ED 48 81 selector 2
; 16 F2 00 04 "QL"
	clra
; 17 82 00 05 "?AQa;Ca?Q? BL"
	clr	zp
; 18 82 0F 05 "Ma BR;Ca L"
	lda	#3
	sta	zp
; 19 42 8F 04 "Qa; btst BR;D5a"
	clra
	btst	rbit
	rola
; 20 F2 F1 00 " tRL"
	txa
; 21 F2 A1 04 "ML BR"
	lda	zp2
; 22 42 E1 04 "Kgetb"
	jsr	c_getb
	.dcall	"_f:c_getb"
; 23 82 F1 04 "CR BL"
	sta	zp
; 24 E2 41 04 "Kputb"
	jsr	c_putb
	.dcall	"_f:c_putb"
; 25 42 8D 80 selector 3
; 26 42 ED 80 selector 3
; 27 F2 F2 00 " tRL"
	txa
; 28 F2 A2 04 "ML BR"
	lda	zp2
; 29 42 E2 04 "Kgetb"
	jsr	c_getb
	.dcall	"_f:c_getb"
; 30 82 F2 04 "CR BL"
	sta	zp
; 31 E2 42 04 "Kputb"
	jsr	c_putb
	.dcall	"_f:c_putb"
; 32 42 45 00 ""
; 33 42 A5 04 "Ma VR"
	lda	zp2+1
; 34 82 45 04 "Ca BL"
	sta	zp
; 35 42 48 04 "Ma UVR"
	lda	c_lreg+3
; 36 42 88 04 "Ma UVR"
	lda	zp2+3
; 37 82 48 05 "Ma UVR;Ca BL"
	lda	c_lreg+3
	sta	zp
; 38 84 0F 80 selector 1
; 39 E4 0F 80 selector 1
; 40 84 45 80 selector 2
; 41 E4 45 80 selector 2
; 42 84 48 81 selector 2
; 43 E4 48 81 selector 2
; 44 45 00 04 "QY;Qa"
	clrx
	clra
; 45 55 00 04 "Qx;CxYX"
	clrx
	stx	c_h
; 46 85 00 05 "?AQa;Ca HL;Ca VL?Q HL; Q VL?"
	clr	zp
		clr	zp+1
; 47 45 0D 00 "QY;Ma VR"
	clrx
	lda	#53
; 48 55 0D 00 "QYX;Mx VR"
	clr	c_h
	ldx	#53
; 49 45 0E 00 "Ma HR;YC;Qa"
	lda	#18
	tax
	clra
; 50 85 0D 01 "Ma VR;Ca VL;?AQa;Ca?Q? HL"
	lda	#53
	sta	zp+1
	clr	zp
; 51 85 0E 01 "Ma HR;Ca HL;?AQa;Ca?Q? VL"
	lda	#18
	sta	zp
	clr	zp+1
; 52 75 0F 80 selector 8
; 53 45 8F 04 "Qa;QY; btst BR;D5a"
	clra
	clrx
	btst	rbit
	rola
; 54 45 41 00 "QY;Z1a; bpl T;Z4Y"
	clrx
	tsta
	bpl	L23
	comx
L23:
; 55 55 41 00 "QYX;E;Z1a; bpl T;Z4YX"
	clr	c_h
	tax
	tsta
	bpl	L43
	com	c_h
L43:
; 56 45 D1 00 "QY;Ma BR; bpl T;Z4Y"
	clrx
	lda	zp2
	bpl	L63
	comx
L63:
; 57 55 81 00 "QYX;Mx BR; bpl T;Z4YX"
	clr	c_h
	ldx	zp2
	bpl	L04
	com	c_h
L04:
; 58 45 42 00 "QY"
	clrx
; 59 55 42 00 "QYX;E"
	clr	c_h
	tax
; 60 55 82 00 "Mx BR;QYX"
	ldx	zp2
	clr	c_h
; 61 75 63 80 selector 8
; 62 75 43 80 selector 8
; 63 45 E3 00 "?BPx;??Kgetw?2?;CxYY??B;Gx??"
	jsr	c_getw
	.dcall	"_f:c_getw"
; 64 55 E3 00 "?8?Pa;?Kgetw;CxYX;E?8?;Ga?"
	jsr	c_getw
	.dcall	"_f:c_getw"
	stx	c_h
	tax
; 65 E5 43 00 "Kputw"
	jsr	c_putw
	.dcall	"_f:c_putw"
; 66 45 84 80 selector 3
; 67 45 E4 80 selector 3
; 68 75 65 80 selector 8
; 69 75 45 80 selector 8
; 70 45 E5 00 "?BPx;??Kgetw?2?;CxYY??B;Gx??"
	jsr	c_getw
	.dcall	"_f:c_getw"
; 71 55 E5 00 "?8?Pa;?Kgetw;CxYX;E?8?;Ga?"
	jsr	c_getw
	.dcall	"_f:c_getw"
	stx	c_h
	tax
; 72 E5 45 00 "Kputw"
	jsr	c_putw
	.dcall	"_f:c_putw"
; 73 45 48 00 "?2Ma UVR;Mx UHR?Ma UHR;CaYY;Ma UVR?"
	lda	c_lreg+3
	ldx	c_lreg+2
; 74 85 48 01 "Ma UVR;Ca VL;Ma UHR;Ca HL"
	lda	c_lreg+3
	sta	zp+1
	lda	c_lreg+2
	sta	zp
; 75 45 49 00 "?2Kftox?Kftoi?"
	jsr	c_ftox
	.dcall	"_f:c_ftox"
; 76 78 0F 80 selector 5
; 77 78 41 00 "Ca UVL;D4a;Qa; sbc #0I;Ca UHL;Ca VL;Ca HL"
	sta	c_lreg+3
	lsla
	clra
	sbc	#0
	sta	c_lreg+2
	sta	c_lreg+1
	sta	c_lreg
; 78 78 42 00 "Ca UVL;Qa;Ca UHL;Ca VL;Ca HL"
	sta	c_lreg+3
	clra
	sta	c_lreg+2
	sta	c_lreg+1
	sta	c_lreg
; 79 48 43 00 "?3Kxtol?Kitol?"
	jsr	c_xtol
	.dcall	"_f:c_xtol"
; 80 48 45 00 "?3Kuxtol?Kuitol?"
	jsr	c_uxtol
	.dcall	"_f:c_uxtol"
; 81 48 46 00 ""
; 82 78 76 80 selector 5
; 83 48 E6 00 "Kgetl"
	jsr	c_getl
	.dcall	"_f:c_getl"
; 84 E8 46 00 "Kputl"
	jsr	c_putl
	.dcall	"_f:c_putl"
; 85 48 48 00 ""
; 86 78 78 80 selector 5
; 87 48 E8 00 "Kgetl"
	jsr	c_getl
	.dcall	"_f:c_getl"
; 88 E8 48 00 "Kputl"
	jsr	c_putl
	.dcall	"_f:c_putl"
; 89 48 49 00 "Kftol"
	jsr	c_ftol
	.dcall	"_f:c_ftol"
; 90 79 00 80 selector 5
; 91 49 43 00 "?3Kxtof?Kitof?"
	jsr	c_xtof
	.dcall	"_f:c_xtof"
; 92 49 45 00 "?3Kuxtof?Kuitof?"
	jsr	c_uxtof
	.dcall	"_f:c_uxtof"
; 93 49 46 00 "Kltof"
	jsr	c_ltof
	.dcall	"_f:c_ltof"
; 94 49 48 00 "Kultof"
	jsr	c_ultof
	.dcall	"_f:c_ultof"
; 95 49 49 00 ""
; 96 79 79 80 selector 5
; 97 49 E9 00 "Kgetl"
	jsr	c_getl
	.dcall	"_f:c_getl"
; 98 E9 49 00 "Kputl"
	jsr	c_putl
	.dcall	"_f:c_putl"
