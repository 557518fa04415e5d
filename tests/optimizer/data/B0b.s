; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	add	#1
	and	#4
	cmp	#4
	beq	L1
	sta	_b
L1:
	rts
FL:
	end
