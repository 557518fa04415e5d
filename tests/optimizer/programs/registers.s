; register transfers, clears and tests, read-modify-write in a register
	switch	.text
_main:
FL:
	lda	#200
	sta	0xA0
	inc	0xA0
	sta	0xA1
	lda	0xA0
	sta	0xA2
	clrx
	txa
	sta	0xA3
	lda	0xA0
	tsta
	bmi	L1
	clr	0xA4
	bra	L2
L1:
	lda	#1
	sta	0xA4
L2:
	lda	0xA4
	bne	L3
	clra
	sta	0xA5
L3:
	lda	0xA0
	cmp	0xA1
	bne	L4
	sub	0xA1
	sta	0xA6
	bra	L5
L4:
	sub	0xA1
	sta	0xA7
L5:
	lda	#240
	ora	#15
	and	#60
	sta	0xA8
	lda	0xA0
	eor	#255
	eor	#0
	sta	0xA9
	sta	0xAA
	lda	0xAA
	add	0xA9
	sta	0xAB
L9:
	bra	L9
FL:
	end
