; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	incx
	lda	_a
	tax
	stx	_b
	clra
	rts
FL:
	end
