; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	tst	_a
	bne	L1
	lda	_a
	sta	_b
L1:
	clra
	sta	_e
	lda	_c
	sta	_d
	inca
	lda	_c
	sta	_f
	rts
FL:
	end
