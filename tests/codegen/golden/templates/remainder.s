; 0 41 51 00 "Ksdiv;A"
	jsr	c_sdiv
	.dcall	"_f:c_sdiv"
	txa
; 1 42 02 04 "N1#I1"
	and	#1
; 2 42 04 04 "N1#I3"
	and	#3
; 3 42 08 04 "N1#I7"
	and	#7
; 4 42 2F 04 "N1#I15"
	and	#15
; 5 42 52 00 "Kcdiv;A"
	jsr	c_cdiv
	.dcall	"_f:c_cdiv"
	txa
; 6 45 02 08 "?DQYX;Mx VR;Kimod?N1#I1;QY?"
	and	#1
	clrx
; 7 45 04 08 "?DQYX;Mx VR;Kimod?N1#I3;QY?"
	and	#3
	clrx
; 8 45 08 08 "?DQYX;Mx VR;Kimod?N1#I7;QY?"
	and	#7
	clrx
; 9 45 2F 08 "?DQYX;Mx VR;Kimod?N1#I15;QY?"
	and	#15
	clrx
; 10 45 55 00 "?DKidiv?Kudiv?;MaYX;YC;A"
	jsr	c_udiv
	.dcall	"_f:c_udiv"
	lda	c_h
	tax
	txa
; 11 D5 55 01 "Ma HL;YC;Ma VL;?DKimod?Kumod?;Ca VL;YM;Ca HL"
	lda	zp
	sta	c_reg
	lda	zp+1
	jsr	c_umod
	.dcall	"_f:c_umod"
	sta	zp+1
	lda	c_reg
	sta	zp
; 12 48 C8 00 "&R?DKxlmod?Kxlumd?"
	ldx	#zp2
	jsr	c_xlumd
	.dcall	"_f:c_xlumd"
; 13 48 88 00 "&R?DKlmod?Klumd?"
	ldx	#zp2
	jsr	c_lumd
	.dcall	"_f:c_lumd"
