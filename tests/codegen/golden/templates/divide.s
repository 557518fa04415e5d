; 0 41 51 00 "Ksdiv"
	jsr	c_sdiv
	.dcall	"_f:c_sdiv"
; 1 F2 02 04 "D2L"
	lsra
; 2 F2 04 04 "D2L;D2L"
	lsra
	lsra
; 3 F2 08 04 "D2L;D2L;D2L"
	lsra
	lsra
	lsra
; 4 F2 2F 04 "D2L;D2L;D2L;D2L"
	lsra
	lsra
	lsra
	lsra
; 5 42 52 00 "Kcdiv"
	jsr	c_cdiv
	.dcall	"_f:c_cdiv"
; 6 82 52 01 "Ma BL;Kcdiv;Ca L"
	lda	zp
	jsr	c_cdiv
	.dcall	"_f:c_cdiv"
	sta	zp
; 7 45 02 08 "?DQYX;Mx VR;Kidiv?D2Y;D3a?"
	lsrx
	rora
; 8 45 04 08 "?DQYX;Mx VR;Kidiv?D2Y;D3a;D2Y;D3a?"
	lsrx
	rora
	lsrx
	rora
; 9 45 08 08 "?DQYX;Mx VR;Kidiv?D2Y;D3a;D2Y;D3a;D2Y;D3a?"
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
; 10 45 2F 08 "?DQYX;Mx VR;Kidiv?D2Y;D3a;D2Y;D3a;D2Y;D3a;D2Y;D3a?"
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
; 11 45 55 00 "?DKidiv?Kudiv?"
	jsr	c_udiv
	.dcall	"_f:c_udiv"
; 12 D5 55 01 "Ma HL;YC;Ma VL;?DKidiv?Kudiv?;Ca VL;YM;Ca HL"
	lda	zp
	sta	c_reg
	lda	zp+1
	jsr	c_udiv
	.dcall	"_f:c_udiv"
	sta	zp+1
	lda	c_reg
	sta	zp
; 13 48 02 09 "?DZ1 L; bpl T;Ma UVL;F1#1I;Ca UVL; bcc T;F3 UL; bne T;F3 VL; bne T;F3 L;T::??Mx #1I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#1
L2:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L2
; 14 48 04 09 "?DZ1 L; bpl T;Ma UVL;F1#3I;Ca UVL; bcc T;F3 UL; bne T;F3 VL; bne T;F3 L;T::??Mx #2I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#2
L4:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L4
; 15 48 08 09 "?DZ1 L; bpl T;Ma UVL;F1#7I;Ca UVL; bcc T;F3 UL; bne T;F3 VL; bne T;F3 L;T::??Mx #3I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#3
L6:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L6
; 16 48 2F 09 "?DZ1 L; bpl T;Ma UVL;F1#15I;Ca UVL; bcc T;F3 UL; bne T;F3 VL; bne T;F3 L;T::??Mx #4I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T"
	ldx	#4
L01:
	lsr	c_lreg
	ror	c_lreg+1
	ror	c_lreg+2
	ror	c_lreg+3
	decx
	bne	L01
; 17 48 C8 00 "&R?DKxldiv?Kxludv?"
	ldx	#zp2
	jsr	c_xludv
	.dcall	"_f:c_xludv"
; 18 48 88 00 "&R?DKldiv?Kludv?"
	ldx	#zp2
	jsr	c_ludv
	.dcall	"_f:c_ludv"
; 19 C8 48 00 "&L?DKxlgdiv?Kxlgudv?"
	ldx	#zp
	jsr	c_xlgudv
	.dcall	"_f:c_xlgudv"
; 20 88 48 00 "&L?DKlgdiv?Klgudv?"
	ldx	#zp
	jsr	c_lgudv
	.dcall	"_f:c_lgudv"
; 21 49 89 00 "&R?1Kfdiv?Kxfdiv?"
	ldx	#zp2
	jsr	c_xfdiv
	.dcall	"_f:c_xfdiv"
; 22 89 49 00 "&L?1Kfgdiv?Kxfgdiv?"
	ldx	#zp
	jsr	c_xfgdiv
	.dcall	"_f:c_xfgdiv"
