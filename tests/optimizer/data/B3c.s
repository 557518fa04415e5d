; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	bset	1,_a
	bclr	2,_a
	lda	_a
	and	#127
	sta	_a
	lda	_b
	ora	#16
	sta	_b
	bclr	0,_b
	bset	7,_b
	clra
	rts
FL:
	end
