; 0 8F 01 00 ""
; 1 8F 09 00 ""
; 2 8F 0F 00 " bclr BL"
	bclr	lbit
; 3 8D 0F 80 selector 7
; 4 ED 0F 80 selector 7
; 5 84 0F 80 selector 7
; 6 E4 0F 80 selector 7
; 7 92 0B 00 " bclr {R,BL"
	bclr	3,zp
; 8 95 0B 00 " bclr {R,VL"
	bclr	3,zp+1
; 9 42 0F 44 "N2BR"
	bit	#3
; 10 82 0F 45 "Ma BL;N2BR"
	lda	zp
	bit	#3
; 11 45 0D 44 "N2VR"
	bit	#53
; 12 85 0D 45 "Ma VL;N2VR"
	lda	zp+1
	bit	#53
; 13 42 0F 04 "N1BR"
	and	#3
; 14 42 A2 04 "N1BR"
	and	zp2
; 15 82 0F 05 "Ma BL;N1BR;Ca L"
	lda	zp
	and	#3
	sta	zp
; 16 82 42 05 "N1BL;Ca L"
	and	zp
	sta	zp
; 17 E2 0F 01 "Kgetb;N1BR;Kputb"
	jsr	c_getb
	.dcall	"_f:c_getb"
	and	#3
	jsr	c_putb
	.dcall	"_f:c_putb"
; 18 45 0D 00 "N1VR;QY"
	and	#53
	clrx
; 19 45 0E 00 "YM;N1HR;YC;Qa"
	txa
	and	#18
	tax
	clra
; 20 45 0F 00 "N1VR;Pa;YM;N1HR;YC;Ga"
	and	#3
	sta	c_reg+1
	txa
	and	#0
	tax
	lda	c_reg+1
; 21 45 A5 00 "N1VR;Pa;YM;N1HR;YC;Ga"
	and	zp2+1
	sta	c_reg+1
	txa
	and	zp2
	tax
	lda	c_reg+1
; 22 85 0D 01 "Ma VL;N1VR;Ca VL;?AQa;Ca HL?Q HL?"
	lda	zp+1
	and	#53
	sta	zp+1
	clr	zp
; 23 85 0E 01 "?AQa;Ca VL?Q VL?;Ma HL;N1HR;Ca HL"
	clr	zp+1
	lda	zp
	and	#18
	sta	zp
; 24 85 A5 01 "Ma VL;N1VR;Ca VL;Ma HL;N1HR;Ca HL"
	lda	zp+1
	and	zp2+1
	sta	zp+1
	lda	zp
	and	zp2
	sta	zp
; 25 85 45 01 "N1VL;Ca VL;YM;N1HL;Ca HL"
	and	zp+1
	sta	zp+1
	txa
	and	zp
	sta	zp
; 26 48 88 00 "&R?1Kland?Kxland?"
	ldx	#zp2
	jsr	c_xland
	.dcall	"_f:c_xland"
; 27 88 48 00 "&L?1Klgand?Kxlgand?"
	ldx	#zp
	jsr	c_xlgand
	.dcall	"_f:c_xlgand"
