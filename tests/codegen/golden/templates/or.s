; 0 8F 00 00 ""
; 1 8F 0F 00 " bset BL"
	bset	lbit
; 2 8F 42 00 "Z1a; beq $$; bset BL"
	tsta
	beq	L2
	bset	lbit
L2:
; 3 8F 82 01 "Ma BR; beq $$; bset BL"
	lda	zp2
	beq	L4
	bset	lbit
L4:
; 4 8D 0F 80 selector 7
; 5 ED 0F 80 selector 7
; 6 84 0F 80 selector 7
; 7 E4 0F 80 selector 7
; 8 92 0C 00 " bset }R,BL"
	bset	3,zp
; 9 95 0C 00 " bset }R,VL"
	bset	3,zp+1
; 10 42 0F 04 "N3BR"
	ora	#3
; 11 42 A2 04 "N3BR"
	ora	zp2
; 12 82 0F 05 "Ma BL;N3BR;Ca L"
	lda	zp
	ora	#3
	sta	zp
; 13 82 42 05 "N3BL;Ca L"
	ora	zp
	sta	zp
; 14 E2 0F 01 "Kgetb;N3BR;Kputb"
	jsr	c_getb
	.dcall	"_f:c_getb"
	ora	#3
	jsr	c_putb
	.dcall	"_f:c_putb"
; 15 45 0D 00 "N3VR"
	ora	#53
; 16 45 0E 00 "Pa;YM;N3HR;YC;Ga"
	sta	c_reg+1
	txa
	ora	#18
	tax
	lda	c_reg+1
; 17 45 0F 00 "N3VR;Pa;YM;N3HR;YC;Ga"
	ora	#3
	sta	c_reg+1
	txa
	ora	#0
	tax
	lda	c_reg+1
; 18 45 A5 00 "N3VR;Pa;YM;N3HR;YC;Ga"
	ora	zp2+1
	sta	c_reg+1
	txa
	ora	zp2
	tax
	lda	c_reg+1
; 19 85 0D 01 "Ma VL;N3VR;Ca VL"
	lda	zp+1
	ora	#53
	sta	zp+1
; 20 85 0E 01 "Ma HL;N3HR;Ca HL"
	lda	zp
	ora	#18
	sta	zp
; 21 85 A5 01 "Ma VL;N3VR;Ca VL;Ma HL;N3HR;Ca HL"
	lda	zp+1
	ora	zp2+1
	sta	zp+1
	lda	zp
	ora	zp2
	sta	zp
; 22 85 45 01 "N3VL;Ca VL;YM;N3HL;Ca HL"
	ora	zp+1
	sta	zp+1
	txa
	ora	zp
	sta	zp
; 23 48 88 00 "&R?1Klor?Kxlor?"
	ldx	#zp2
	jsr	c_xlor
	.dcall	"_f:c_xlor"
; 24 88 48 00 "&L?1Klgor?Kxlgor?"
	ldx	#zp
	jsr	c_xlgor
	.dcall	"_f:c_xlgor"
