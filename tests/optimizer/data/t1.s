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
	lda	_b
	sta	_g
L2:
	tst	_b
	bne	L3
	inc	_c
	tst	_c
	bne	L3
	stx	_d
L3:
	clra
	rts
FL:
	end
