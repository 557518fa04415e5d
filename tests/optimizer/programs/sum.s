; sum of 1..10 and a few byte operations, results in page zero
	switch	.text
_main:
FL:
	clra
	sta	0x80
	lda	#10
	sta	0x81
L1:
	lda	0x80
	add	0x81
	sta	0x80
	lda	0x81
	deca
	sta	0x81
	bne	L1
	lda	#0
	sta	0x82
	lda	0x80
	and	#255
	and	#12
	and	#10
	sta	0x83
	lda	#4
	sta	0x84
	lda	#5
	sta	0x85
	lda	0x85
	tax
	stx	0x86
	lda	0x80
	tsta
	beq	L2
	lda	#1
	sta	0x87
	bra	L3
L2:
	lda	#2
	sta	0x87
L3:
	bra	L3
FL:
	end
