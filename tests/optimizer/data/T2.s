; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	tax
	lda	,x
	sta	_b
	ldx	_c
	txa
	sta	_d
	lda	_e
	tax
	stx	_f
	txa
	rts
FL:
	end
