; 0 F2 01 04 "D4L"
	lsla
; 1 F2 02 04 "D4L;D4L"
	lsla
	lsla
; 2 F2 03 04 "D4L;D4L;D4L"
	lsla
	lsla
	lsla
; 3 F2 04 04 "D4L;D4L;D4L;D4L"
	lsla
	lsla
	lsla
	lsla
; 4 F2 05 04 "D4L;D4L;D4L;D4L;D4L"
	lsla
	lsla
	lsla
	lsla
	lsla
; 5 42 06 04 "D3a;D3a;D3a;N1#I192"
	rora
	rora
	rora
	and	#192
; 6 42 07 04 "D3a;D3a;N1#I128"
	rora
	rora
	and	#128
; 7 C2 01 06 "D4 L"
	lsl	zp
; 8 C2 02 06 "D4 L;D4 L"
	lsl	zp
	lsl	zp
; 9 C2 03 06 "D4 L;D4 L;D4 L"
	lsl	zp
	lsl	zp
	lsl	zp
; 10 D2 01 05 "Ma BL;D4a;Ca L"
	lda	zp
	lsla
	sta	zp
; 11 D2 02 05 "Ma BL;D4a;D4a;Ca L"
	lda	zp
	lsla
	lsla
	sta	zp
; 12 D2 03 05 "Ma BL;D4a;D4a;D4a;Ca L"
	lda	zp
	lsla
	lsla
	lsla
	sta	zp
; 13 42 52 00 "Z1x; beq $$;T:D4a;F4x; bne T"
	tstx
	beq	L2
L4:
	lsla
	decx
	bne	L4
L2:
; 14 42 A2 08 "Mx BR; beq $$;T:D4a;F4x; bne T"
	ldx	zp2
	beq	L6
L01:
	lsla
	decx
	bne	L01
L6:
; 15 92 A2 08 "Mx BR; beq $$;T:D4 L;F4x; bne T"
	ldx	zp2
	beq	L21
L41:
	lsl	zp
	decx
	bne	L41
L21:
; 16 45 01 04 "D4a;D5Y"
	lsla
	rolx
; 17 45 02 04 "D4a;D5Y;D4a;D5Y"
	lsla
	rolx
	lsla
	rolx
; 18 45 03 04 "D4a;D5Y;D4a;D5Y;D4a;D5Y"
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
; 19 45 04 04 "D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y"
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
; 20 45 05 04 "D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y"
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
; 21 45 06 04 "D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y"
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
; 22 45 08 00 "YC;Qa"
	tax
	clra
; 23 45 28 00 "D4a;YC;Qa"
	lsla
	tax
	clra
; 24 45 29 00 "D4a;D4a;YC;Qa"
	lsla
	lsla
	tax
	clra
; 25 45 2A 00 "D4a;D4a;D4a;YC;Qa"
	lsla
	lsla
	lsla
	tax
	clra
; 26 45 2B 00 "D4a;D4a;D4a;D4a;YC;Qa"
	lsla
	lsla
	lsla
	lsla
	tax
	clra
; 27 45 2C 00 "D4a;D4a;D4a;D4a;D4a;YC;Qa"
	lsla
	lsla
	lsla
	lsla
	lsla
	tax
	clra
; 28 45 2D 00 "D4a;D4a;D4a;D4a;D4a;D4a;YC;Qa"
	lsla
	lsla
	lsla
	lsla
	lsla
	lsla
	tax
	clra
; 29 45 2E 00 "D4a;D4a;D4a;D4a;D4a;D4a;D4a;YC;Qa"
	lsla
	lsla
	lsla
	lsla
	lsla
	lsla
	lsla
	tax
	clra
; 30 45 2F 00 "Qa;QY"
	clra
	clrx
; 31 C5 01 02 "D4 VL;D5 HL"
	lsl	zp+1
	rol	zp
; 32 C5 02 02 "D4 VL;D5 HL;D4 VL;D5 HL"
	lsl	zp+1
	rol	zp
	lsl	zp+1
	rol	zp
; 33 C5 03 02 "D4 VL;D5 HL;D4 VL;D5 HL;D4 VL;D5 HL"
	lsl	zp+1
	rol	zp
	lsl	zp+1
	rol	zp
	lsl	zp+1
	rol	zp
; 34 D5 01 03 "Ma VL;D4a;Ca VL;Ma HL;D5a;Ca HL"
	lda	zp+1
	lsla
	sta	zp+1
	lda	zp
	rola
	sta	zp
; 35 D5 08 03 "Ma VL;Ca HL;Q VL"
	lda	zp+1
	sta	zp
	clr	zp+1
; 36 45 52 00 "Z1x; beq $$;T:D4a;D5Y;F4x; bne T"
	tstx
	beq	L61
L02:
	lsla
	rolx
	decx
	bne	L02
L61:
; 37 45 A2 08 "Mx BR; beq $$;T:D4a;D5Y;F4x; bne T"
	ldx	zp2
	beq	L22
L42:
	lsla
	rolx
	decx
	bne	L42
L22:
; 38 95 A2 08 "Mx BR; beq $$;T:D4 VL;D5 HL;F4x; bne T"
	ldx	zp2
	beq	L62
L03:
	lsl	zp+1
	rol	zp
	decx
	bne	L03
L62:
; 39 48 01 00 "D4 UVL;D5 UL;D5 VL;D5 L"
	lsl	c_lreg+3
	rol	c_lreg+2
	rol	c_lreg+1
	rol	c_lreg
; 40 C8 01 02 "D4 UVL;D5 UL;D5 VL;D5 L"
	lsl	zp+3
	rol	zp+2
	rol	zp+1
	rol	zp
; 41 48 08 01 "Ma VL;Ca L;Ma UL;Ca VL;Ma UVL;Ca UL;Q UVL"
	lda	c_lreg+1
	sta	c_lreg
	lda	c_lreg+2
	sta	c_lreg+1
	lda	c_lreg+3
	sta	c_lreg+2
	clr	c_lreg+3
; 42 C8 08 03 "Ma VL;Ca L;Ma UL;Ca VL;Ma UVL;Ca UL;Q UVL"
	lda	zp+1
	sta	zp
	lda	zp+2
	sta	zp+1
	lda	zp+3
	sta	zp+2
	clr	zp+3
; 43 48 2F 01 "Ma UL;Ca L;Ma UVL;Ca VL;Q UL;Q UVL"
	lda	c_lreg+2
	sta	c_lreg
	lda	c_lreg+3
	sta	c_lreg+1
	clr	c_lreg+2
	clr	c_lreg+3
; 44 C8 2F 03 "Ma UL;Ca L;Ma UVL;Ca VL;Q UL;Q UVL"
	lda	zp+2
	sta	zp
	lda	zp+3
	sta	zp+1
	clr	zp+2
	clr	zp+3
; 45 48 42 00 "Kllsh"
	jsr	c_llsh
	.dcall	"_f:c_llsh"
; 46 48 A2 01 "Ma BR;Kllsh"
	lda	zp2
	jsr	c_llsh
	.dcall	"_f:c_llsh"
; 47 48 0F 01 "Ma BR;Kllsh"
	lda	#3
	jsr	c_llsh
	.dcall	"_f:c_llsh"
; 48 C8 42 00 "&LKxlglsh"
	ldx	#zp
	jsr	c_xlglsh
	.dcall	"_f:c_xlglsh"
; 49 C8 A2 01 "Ma BR;&LKxlglsh"
	lda	zp2
	ldx	#zp
	jsr	c_xlglsh
	.dcall	"_f:c_xlglsh"
; 50 88 42 00 "&LKlglsh"
	ldx	#zp
	jsr	c_lglsh
	.dcall	"_f:c_lglsh"
; 51 88 A2 01 "Ma BR;&LKlglsh"
	lda	zp2
	ldx	#zp
	jsr	c_lglsh
	.dcall	"_f:c_lglsh"
