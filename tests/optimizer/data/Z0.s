; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	bne	L1
	clra
	sta	_b
L1:
	ldx	_c
	beq	L2
	stx	_d
	rts
L2:
	clrx
	stx	_e
	rts
FL:
	end
