; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	ldx	_b
	mul
	tax
	stx	_c
	lda	_a
	ldx	_b
	mul
	tax
	stx	_d
	lda	_a
	ldx	_b
	mul
	stx	_e
	inc	_b
	lda	_a
	ldx	_b
	mul
	stx	_f
	clra
	rts
FL:
	end
