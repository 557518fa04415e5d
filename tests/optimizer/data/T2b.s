; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	inca
	tax
	lda	,x
	sta	_b
	rts
FL:
	end
