; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	ldx	_i
	lslx
	lslx
	lda	_t,x
	sta	_a
	ldx	_i
	lslx
	lslx
	lda	_t+1,x
	sta	_b
	ldx	_i
	lslx
	lda	_u,x
	sta	_c
	clra
	rts
FL:
	end
