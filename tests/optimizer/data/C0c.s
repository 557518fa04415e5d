; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	jbeq	L1
	lda	_b
	jbeq	L2
	clrx
	lda	#1
	jbr	L3
L2:
	clrx
	clra
L3:
	jbr	L4
L1:
	lda	_c+1
	ldx	_c
L4:
	eor	_d
	sta	c_reg+1
	txa
	eor	_d+1
	tax
	lda	c_reg+1
	sta	_e+1
	stx	_e
	rts
FL:
_g:
FL:
	lda	_a
	jbeq	L5
	clrx
	lda	#1
	jbr	L6
L5:
	lda	_c+1
	ldx	_c
	rts
L6:
	eor	_d
	sta	c_reg+1
	txa
	sta	_e
	lda	c_reg+1
	sta	_e+1
	rts
FL:
	end
