; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	bne	L1
	bra	L2
L1:
	sta	_b
	bra	L3
	sta	_c
L3:
	bra	L4
L2:
	inca
L4:
	bcc	L5
	bcc	L5
	bcs	L6
L5:
	rts
L6:
	jmp	L7
L7:
	inca
	sta	_d
	rts
FL:
	end
