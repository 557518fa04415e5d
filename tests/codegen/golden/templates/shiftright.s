; 0 F1 01 04 "D1L"
	asra
; 1 F1 02 04 "D1L;D1L"
	asra
	asra
; 2 F1 03 04 "D1L;D1L;D1L"
	asra
	asra
	asra
; 3 F1 04 04 "D1L;D1L;D1L;D1L"
	asra
	asra
	asra
	asra
; 4 F1 05 04 "D1L;D1L;D1L;D1L;D1L"
	asra
	asra
	asra
	asra
	asra
; 5 F1 06 04 "D1L;D1L;D1L;D1L;D1L;D1L"
	asra
	asra
	asra
	asra
	asra
	asra
; 6 F1 07 04 "D1L;D1L;D1L;D1L;D1L;D1L;D1L"
	asra
	asra
	asra
	asra
	asra
	asra
	asra
; 7 F2 01 04 "D2L"
	lsra
; 8 F2 02 04 "D2L;D2L"
	lsra
	lsra
; 9 F2 03 04 "D2L;D2L;D2L"
	lsra
	lsra
	lsra
; 10 F2 04 04 "D2L;D2L;D2L;D2L"
	lsra
	lsra
	lsra
	lsra
; 11 F2 05 04 "D2L;D2L;D2L;D2L;D2L"
	lsra
	lsra
	lsra
	lsra
	lsra
; 12 F2 06 04 "D2L;D2L;D2L;D2L;D2L;D2L"
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
; 13 F2 07 04 "D2L;D2L;D2L;D2L;D2L;D2L;D2L"
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
; 14 C1 01 06 "D1 L"
	asr	zp
; 15 C1 02 06 "D1 L;D1 L"
	asr	zp
	asr	zp
; 16 C1 03 06 "D1 L;D1 L;D1 L"
	asr	zp
	asr	zp
	asr	zp
; 17 C1 04 06 "D1 L;D1 L;D1 L;D1 L"
	asr	zp
	asr	zp
	asr	zp
	asr	zp
; 18 C1 05 06 "D1 L;D1 L;D1 L;D1 L;D1 L"
	asr	zp
	asr	zp
	asr	zp
	asr	zp
	asr	zp
; 19 C2 01 06 "D2 L"
	lsr	zp
; 20 C2 02 06 "D2 L;D2 L"
	lsr	zp
	lsr	zp
; 21 C2 03 06 "D2 L;D2 L;D2 L"
	lsr	zp
	lsr	zp
	lsr	zp
; 22 C2 04 06 "D2 L;D2 L;D2 L;D2 L"
	lsr	zp
	lsr	zp
	lsr	zp
	lsr	zp
; 23 C2 05 06 "D2 L;D2 L;D2 L;D2 L;D2 L"
	lsr	zp
	lsr	zp
	lsr	zp
	lsr	zp
	lsr	zp
; 24 D1 01 05 "Ma BL;D1a;Ca L"
	lda	zp
	asra
	sta	zp
; 25 D1 02 05 "Ma BL;D1a;D1a;Ca L"
	lda	zp
	asra
	asra
	sta	zp
; 26 D1 03 05 "Ma BL;D1a;D1a;D1a;Ca L"
	lda	zp
	asra
	asra
	asra
	sta	zp
; 27 D1 04 05 "Ma BL;D1a;D1a;D1a;D1a;Ca L"
	lda	zp
	asra
	asra
	asra
	asra
	sta	zp
; 28 D1 05 05 "Ma BL;D1a;D1a;D1a;D1a;D1a;Ca L"
	lda	zp
	asra
	asra
	asra
	asra
	asra
	sta	zp
; 29 D1 06 05 "Ma BL;D1a;D1a;D1a;D1a;D1a;D1a;Ca L"
	lda	zp
	asra
	asra
	asra
	asra
	asra
	asra
	sta	zp
; 30 D1 07 05 "Ma BL;D1a;D1a;D1a;D1a;D1a;D1a;D1a;Ca L"
	lda	zp
	asra
	asra
	asra
	asra
	asra
	asra
	asra
	sta	zp
; 31 D2 01 05 "Ma BL;D2a;Ca L"
	lda	zp
	lsra
	sta	zp
; 32 D2 02 05 "Ma BL;D2a;D2a;Ca L"
	lda	zp
	lsra
	lsra
	sta	zp
; 33 D2 03 05 "Ma BL;D2a;D2a;D2a;Ca L"
	lda	zp
	lsra
	lsra
	lsra
	sta	zp
; 34 D2 04 05 "Ma BL;D2a;D2a;D2a;D2a;Ca L"
	lda	zp
	lsra
	lsra
	lsra
	lsra
	sta	zp
; 35 D2 05 05 "Ma BL;D2a;D2a;D2a;D2a;D2a;Ca L"
	lda	zp
	lsra
	lsra
	lsra
	lsra
	lsra
	sta	zp
; 36 D2 06 05 "Ma BL;D2a;D2a;D2a;D2a;D2a;D2a;Ca L"
	lda	zp
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
	sta	zp
; 37 D2 07 05 "Ma BL;D2a;D2a;D2a;D2a;D2a;D2a;D2a;Ca L"
	lda	zp
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
	sta	zp
; 38 41 52 00 "Z1x; beq $$;T:D1a;F4x; bne T"
	tstx
	beq	L2
L4:
	asra
	decx
	bne	L4
L2:
; 39 41 A2 08 "Mx BR; beq $$;T:D1a;F4x; bne T"
	ldx	zp2
	beq	L6
L01:
	asra
	decx
	bne	L01
L6:
; 40 42 52 00 "Z1x; beq $$;T:D2a;F4x; bne T"
	tstx
	beq	L21
L41:
	lsra
	decx
	bne	L41
L21:
; 41 42 A2 08 "Mx BR; beq $$;T:D2a;F4x; bne T"
	ldx	zp2
	beq	L61
L02:
	lsra
	decx
	bne	L02
L61:
; 42 91 A2 08 "Mx BR; beq $$;T:D1 L;F4x; bne T"
	ldx	zp2
	beq	L22
L42:
	asr	zp
	decx
	bne	L42
L22:
; 43 92 A2 08 "Mx BR; beq $$;T:D2 L;F4x; bne T"
	ldx	zp2
	beq	L62
L03:
	lsr	zp
	decx
	bne	L03
L62:
; 44 45 01 04 "?DD1Y?D2Y?;D3a"
	lsrx
	rora
; 45 45 02 04 "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a"
	lsrx
	rora
	lsrx
	rora
; 46 45 03 04 "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a"
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
; 47 45 04 04 "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a"
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
; 48 45 05 04 "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a"
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
; 49 45 06 04 "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a"
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
; 50 45 07 04 "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a"
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
; 51 45 08 04 "?DYM;QY;Z1a; bpl T;Z4Y?YM;QY?"
	txa
	clrx
; 52 45 28 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a?YM;QY;D2a?"
	txa
	clrx
	lsra
; 53 45 29 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a?YM;QY;D2a;D2a?"
	txa
	clrx
	lsra
	lsra
; 54 45 2A 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a;D1a?YM;QY;D2a;D2a;D2a?"
	txa
	clrx
	lsra
	lsra
	lsra
; 55 45 2B 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a;D1a;D1a?YM;QY;D2a;D2a;D2a;D2a?"
	txa
	clrx
	lsra
	lsra
	lsra
	lsra
; 56 45 2C 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a;D1a;D1a;D1a?YM;QY;D2a;D2a;D2a;D2a;D2a?"
	txa
	clrx
	lsra
	lsra
	lsra
	lsra
	lsra
; 57 45 2D 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a;D1a;D1a;D1a;D1a?YM;QY;D2a;D2a;D2a;D2a;D2a;D2a?"
	txa
	clrx
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
; 58 45 2E 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a;D1a;D1a;D1a;D1a;D1a?YM;QY;D2a;D2a;D2a;D2a;D2a;D2a;D2a?"
	txa
	clrx
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
	lsra
; 59 45 2F 04 "?DYM;QY;Z1a; bpl T;Z4Y;T:YM?Qa;QY?"
	clra
	clrx
; 60 C5 01 02 "?DD1 HL?D2 HL?;D3 VL"
	lsr	zp
	ror	zp+1
; 61 C5 02 02 "?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL"
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
; 62 C5 03 02 "?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL"
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
; 63 C5 04 02 "?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL"
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
; 64 C5 05 02 "?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL"
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
; 65 C5 06 02 "?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL"
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
; 66 C5 07 02 "?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL;?DD1 HL?D2 HL?;D3 VL"
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
	lsr	zp
	ror	zp+1
; 67 D5 01 03 "Ma HL;?DD1a?D2a?;Pa;Ma VL;D3a;Ca VL;Ga;Ca HL"
	lda	zp
	lsra
	sta	c_reg+1
	lda	zp+1
	rora
	sta	zp+1
	lda	c_reg+1
	sta	zp
; 68 D5 02 03 "Ma HL;?DD1a?D2a?;Pa;Ma VL;D3a;Ca VL;Ga;?DD1a?D2a?;Pa;Ma VL;D3a;Ca VL;Ga;Ca HL"
	lda	zp
	lsra
	sta	c_reg+1
	lda	zp+1
	rora
	sta	zp+1
	lda	c_reg+1
	lsra
	sta	c_reg+1
	lda	zp+1
	rora
	sta	zp+1
	lda	c_reg+1
	sta	zp
; 69 D5 03 03 "Ma HL;?DD1a?D2a?;Pa;Ma VL;D3a;Ca VL;Ga;?DD1a?D2a?;Pa;Ma VL;D3a;Ca VL;Ga;?DD1a?D2a?;Pa;Ma VL;D3a;Ca VL;Ga;Ca HL"
	lda	zp
	lsra
	sta	c_reg+1
	lda	zp+1
	rora
	sta	zp+1
	lda	c_reg+1
	lsra
	sta	c_reg+1
	lda	zp+1
	rora
	sta	zp+1
	lda	c_reg+1
	lsra
	sta	c_reg+1
	lda	zp+1
	rora
	sta	zp+1
	lda	c_reg+1
	sta	zp
; 70 D5 08 03 "Ma HL;Ca VL;?DQa;Z1 VL; bpl T;Z4a;T:Ca HL?Q HL?"
	lda	zp
	sta	zp+1
	clr	zp
; 71 45 52 00 "Z1x; beq $$;T:?DD1Y?D2Y?;D3a;F4x; bne T"
	tstx
	beq	L23
L43:
	lsrx
	rora
	decx
	bne	L43
L23:
; 72 45 A2 08 "Mx BR; beq $$;T:?DD1Y?D2Y?;D3a;F4x; bne T"
	ldx	zp2
	beq	L63
L04:
	lsrx
	rora
	decx
	bne	L04
L63:
; 73 95 A2 08 "Mx BR; beq $$;T:?DD1 HL?D2 HL?;D3 VL;F4x; bne T"
	ldx	zp2
	beq	L24
L44:
	lsr	zp
	ror	zp+1
	decx
	bne	L44
L24:
; 74 48 01 00 "?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL"
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
; 75 48 02 00 "?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL"
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
; 76 48 03 00 "?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL"
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
; 77 48 04 08 "Mx #4I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#4
L64:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L64
; 78 48 05 08 "Mx #5I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#5
L05:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L05
; 79 48 06 08 "Mx #6I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#6
L25:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L25
; 80 48 07 08 "Mx #7I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#7
L45:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L45
; 81 48 08 01 "Ma UL;Ca UVL;Ma VL;Ca UL;Ma L;Ca VL;Qa;?DZ1 VL; bpl T;Z4a;T:??Ca L"
	lda	c_lreg+2
	sta	c_lreg+3
	lda	c_lreg+1
	sta	c_lreg+2
	lda	c_lreg
	sta	c_lreg+1
	clra
	sta	c_lreg
; 82 48 2F 01 "Ma VL;Ca UVL;Ma L;Ca UL;Qa;?DZ1 UL; bpl T;Z4a;T:??Ca VL;Ca L"
	lda	c_lreg+1
	sta	c_lreg+3
	lda	c_lreg
	sta	c_lreg+2
	clra
	sta	c_lreg+1
	sta	c_lreg
; 83 C8 01 02 "?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL"
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
; 84 C8 02 02 "?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL"
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
; 85 C8 03 02 "?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL"
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
; 86 C8 04 0A "Mx #4I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#4
L65:
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
	decx
	bne	L65
; 87 C8 05 0A "Mx #5I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#5
L06:
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
	decx
	bne	L06
; 88 C8 06 0A "Mx #6I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#6
L26:
	lsr	zp
	ror	zp+1
	ror	zp+2
	ror	zp+3
	decx
	bne	L26
; 89 C8 08 03 "Ma UL;Ca UVL;Ma VL;Ca UL;Ma L;Ca VL;Qa;?DZ1 VL; bpl T;Z4a;T:??Ca L"
	lda	zp+2
	sta	zp+3
	lda	zp+1
	sta	zp+2
	lda	zp
	sta	zp+1
	clra
	sta	zp
; 90 C8 2F 03 "Ma VL;Ca UVL;Ma L;Ca UL;Qa;?DZ1 UL; bpl T;Z4a;T:??Ca VL;Ca L"
	lda	zp+1
	sta	zp+3
	lda	zp
	sta	zp+2
	clra
	sta	zp+1
	sta	zp
; 91 48 42 00 "?DKlrsh?Klursh?"
	jsr	c_lursh
	.dcall	"_f:c_lursh"
; 92 48 A2 01 "Ma BR;?DKlrsh?Klursh?"
	lda	zp2
	jsr	c_lursh
	.dcall	"_f:c_lursh"
; 93 48 0F 01 "Ma BR;?DKlrsh?Klursh?"
	lda	#3
	jsr	c_lursh
	.dcall	"_f:c_lursh"
; 94 C8 42 00 "&L?DKxlgrsh?Kxlgursh?"
	ldx	#zp
	jsr	c_xlgursh
	.dcall	"_f:c_xlgursh"
; 95 C8 A2 01 "Ma BR;&L?DKxlgrsh?Kxlgursh?"
	lda	zp2
	ldx	#zp
	jsr	c_xlgursh
	.dcall	"_f:c_xlgursh"
; 96 88 42 00 "&L?DKlgrsh?Klgursh?"
	ldx	#zp
	jsr	c_lgursh
	.dcall	"_f:c_lgursh"
; 97 88 A2 01 "Ma BR;&L?DKlgrsh?Klgursh?"
	lda	zp2
	ldx	#zp
	jsr	c_lgursh
	.dcall	"_f:c_lgursh"
