; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	inc	_a
	sta	_y
	lda	_a
	sta	_d
	sta	_e
	asl	_e
	lda	_e
	rts
FL:
	end
