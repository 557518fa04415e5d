; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	sta	_a
	lda	_b
	add	_a
	sta	_c
	clr	_d
	clr	_d
	sta	_e
	inc	_e
	rts
FL:
	end
