; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	sta	_a
	ldx	_b
	sta	_a
	sta	_c
	lda	_c
	sta	_c
	rts
FL:
	end
