; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	cmp	_a
	bhs	L1
	beq	L2
	lda	_b
	bpl	L1
	beq	L2
	add	_c
	bhs	L1
	beq	L2
	bls	L1
	beq	L2
	sta	_d
L1:
	clra
L2:
	rts
FL:
	end
