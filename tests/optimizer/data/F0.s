; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	beq	L1
	lda	#1
	sta	_b
	bra	L2
L1:
	lda	#2
	sta	_b
L2:
	rts
FL:
	end
