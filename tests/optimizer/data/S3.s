; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	lsra
	lsla
	sta	_b
	lda	_c
	lsra
	and	#7
	sta	_d
	lda	_e
	asra
	and	#127
	sta	_f
	rts
FL:
	end
