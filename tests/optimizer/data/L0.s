; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	#0
	sta	_a
	lda	#4
	sta	_b
	lda	#5
	sta	_c
	lda	#8
	sta	_d
	lda	#8
	sta	_e
	clr	_g
	lda	_g
	sta	_h
	ldx	#3
	beq	L1
	stx	_i
L1:
	rts
FL:
	end
