; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	cmp	_a
	bne	L1
	cmp	_a
	beq	L2
L1:
	lda	_b
	cmp	#0
	beq	L2
	ldx	_c
	inc	_d
	cpx	#0
	bmi	L2
	rts
L2:
	inca
	cmp	#1
	bne	L3
	rts
L3:
	sta	_e
	rts
FL:
	end
