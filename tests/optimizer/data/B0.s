; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	12
	and	#8
	beq	L1
	lda	_z
	and	#1
	cmp	#1
	beq	L1
	btst	2,_z
	bcc	L1
	sci
	bcs	L1
	bset	3,_z
	brset	3,_z,L1
	rts
L1:
	clra
	rts
FL:
	end
