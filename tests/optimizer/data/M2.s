; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	bne	L1
	ldx	_b
	stx	_c
	rts
L1:
	ldx	_b
	stx	_d
	rts
FL:
	end
