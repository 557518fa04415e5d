; 0 F2 02 04 "D4L"
	lsla
; 1 F2 04 04 "D4L;D4L"
	lsla
	lsla
; 2 F2 08 04 "D4L;D4L;D4L"
	lsla
	lsla
	lsla
; 3 F2 2F 04 "D4L;D4L;D4L;D4L"
	lsla
	lsla
	lsla
	lsla
; 4 42 A2 08 "Mx BR; mul"
	ldx	zp2
	mul
; 5 C2 02 06 "D4 L"
	lsl	zp
; 6 C2 04 06 "D4 L;D4 L"
	lsl	zp
	lsl	zp
; 7 82 42 05 "?6?Px;?Mx L; mul;?6?Gx;?Ca L"
	ldx	zp
	mul
	sta	zp
; 8 82 45 05 "?6?Px;?Mx L; mul;?6?Gx;?Ca L"
	ldx	zp
	mul
	sta	zp
; 9 45 02 04 "D4a;D5Y"
	lsla
	rolx
; 10 45 04 04 "D4a;D5Y;D4a;D5Y"
	lsla
	rolx
	lsla
	rolx
; 11 45 23 00 "YC;Qa"
	tax
	clra
; 12 45 24 04 "D4a;YC;Qa"
	lsla
	tax
	clra
; 13 45 25 04 "D4a;D4a;YC;Qa"
	lsla
	lsla
	tax
	clra
; 14 45 26 04 "D4a;D4a;D4a;YC;Qa"
	lsla
	lsla
	lsla
	tax
	clra
; 15 45 55 00 "Kimul"
	jsr	c_imul
	.dcall	"_f:c_imul"
; 16 D5 55 01 "Ma HL;YC;Ma VL;Kimul;Ca VL;YM;Ca HL"
	lda	zp
	sta	c_reg
	lda	zp+1
	jsr	c_imul
	.dcall	"_f:c_imul"
	sta	zp+1
	lda	c_reg
	sta	zp
; 17 48 0D 01 "Ma BR;Ksmul"
	lda	#53
	jsr	c_smul
	.dcall	"_f:c_smul"
; 18 48 88 00 "&R?1Klmul?Kxlmul?"
	ldx	#zp2
	jsr	c_xlmul
	.dcall	"_f:c_xlmul"
; 19 88 48 00 "&L?1Klgmul?Kxlgmul?"
	ldx	#zp
	jsr	c_xlgmul
	.dcall	"_f:c_xlgmul"
; 20 49 89 00 "&R?1Kfmul?Kxfmul?"
	ldx	#zp2
	jsr	c_xfmul
	.dcall	"_f:c_xfmul"
; 21 89 49 00 "&L?1Kfgmul?Kxfgmul?"
	ldx	#zp
	jsr	c_xfgmul
	.dcall	"_f:c_xfgmul"
