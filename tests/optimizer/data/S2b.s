; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	sta	_a
	tst	_b
	bne	L1
	sta	_a
L1:
	lda	_c
	sta	_f.L+1
	lda	_d
	sta	_e
	rts
FL:
	end
