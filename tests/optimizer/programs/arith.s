; products, shifted indexes, bit runs and tests of cells
	switch	.text
_main:
FL:
	lda	#7
	sta	0xC0
	lda	#9
	sta	0xC1
	lda	0xC0
	ldx	0xC1
	mul
	tax
	stx	0xC2
	lda	0xC0
	ldx	0xC1
	mul
	tax
	stx	0xC3
	ldx	#3
	stx	0xC4
	ldx	0xC4
	lslx
	lslx
	stx	0xC5
	ldx	0xC4
	lslx
	lslx
	txa
	sta	0xC6
	bset	0,0xC7
	bclr	1,0xC7
	bset	2,0xC7
	bset	6,0xC7
	clra
	inc	0xC8
	tst	0xC8
	beq	L1
	lda	#1
L1:
	sta	0xC9
	lda	0xC6
	lsra
	lsra
	and	#1
	sta	0xCA
	lda	0xC6
	and	#15
	lsla
	lsla
	sta	0xCB
	lda	#250
	lsra
	lsra
	lsra
	and	#3
	lsla
	sta	0xCC
	lda	#200
	ora	#3
	and	#60
	sta	0xCD
L9:
	bra	L9
FL:
	end
