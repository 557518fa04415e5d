; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	sta	c_reg
	ldx	_b
	lda	_b+1
	sta	_c
	lda	c_reg
	sta	_d
	clra
	rts
FL:
	end
