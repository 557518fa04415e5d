; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	tsta
	beq	L1
	sta	_b
	tst	_b
	bne	L1
	inc	_c
	tst	_c
	bne	L1
	clra
	tsta
	beq	L1
	qvdb
	qvdb
	rts
L1:
	clrx
	rts
FL:
	end
