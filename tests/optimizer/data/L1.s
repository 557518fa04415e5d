; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	sta	_b
	lda	_a
	sta	_c
	lda	_a
	jsr	_g
	lda	_a
	sta	_d
	inc	_a
	lda	_a
	sta	_e
	lda	_a
	stx	,x
	lda	_a
	sta	_f
	lda	_q
	lda	_r
	rts
FL:
	end
