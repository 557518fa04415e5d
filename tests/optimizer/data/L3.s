; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	sta	_b
	inc	_c
	ldx	_b
	stx	_e
	sta	_b
	bne	L1
	sta	_d
L1:
	lda	_d
	jsr	_g
	stx	_d
	rts
FL:
	end
