; loops: a store moved out of a loop, a load moved to the path that lacks it, cross jumping
	switch	.text
_main:
FL:
	lda	#9
	sta	0x80
	clra
L1:
	inca
	sta	0x81
	dec	0x80
	bne	L1
	lda	0x81
	beq	L2
	inc	0x82
	bra	L3
L2:
	lda	#3
	sta	0x83
L3:
	lda	0x83
	sta	0x84
	lda	0x81
	cmp	#5
	bhs	L4
	lda	#1
	sta	0x85
	bra	L5
L4:
	lda	#2
	sta	0x85
L5:
	ldx	0x85
	lda	0x85
	lsra
	lsla
	sta	0x86
	lda	0x81
	lsra
	and	#3
	sta	0x87
	lda	0x81
	inca
	tax
	stx	0x88
	lda	0x88
	sta	0x89
	ldx	0x89
	stx	0x8A
L9:
	bra	L9
FL:
	end
