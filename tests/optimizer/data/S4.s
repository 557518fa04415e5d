; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	cmp	_b
	bne	L1
	sub	_b
	sta	_c
	rts
L1:
	sub	_b
	sta	_d
	rts
FL:
	end
