; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	beq	L1
	sta	_b
	bra	L2
L1:
	sta	_c
L2:
	.dquit	3
	rts
FL:
	end
