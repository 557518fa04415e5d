; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	clra
	ldx	_a
	stx	_b
	sta	c_reg
	lda	_c
	clrx
	inca
	txa
	sta	_d
	rts
FL:
	end
