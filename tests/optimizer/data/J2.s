; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_b+1
	sta	_x
	lda	_a+1
	ldx	_a
	jsr	_g
	noa
	rts
FL:
	end
