; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_n
L1:
	deca
	sta	_a
	bne	L1
	lda	_n
L2:
	deca
	sta	_b
	jsr	_g
	bne	L2
	lda	_n
L3:
	deca
	sta	_c
	stx	,x
	bne	L3
	rts
FL:
	end
