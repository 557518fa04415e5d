; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	beq	L1
	inc	_d
	bra	L2
L1:
	lda	_b
	sta	_c
L2:
	lda	_c
	sta	_e
	rts
FL:
	end
