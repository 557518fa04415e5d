; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_p
	sta	c_h
	ldx	_p+1
	jsr	c_getb
	inca
	lda	_p
	sta	c_h
	ldx	_p+1
	jsr	c_getb
	sta	_a
	lda	_p
	sta	c_h
	ldx	_p+1
	jsr	c_getb
	bset	1,_z
	lda	_p
	sta	c_h
	ldx	_p+1
	jsr	c_getb
	sta	_d
	rts
FL:
_g:
FL:
	lda	_q+1
	ldx	_q
	stx	c_h
	tax
	jsr	c_getw
	stx	c_h
	tax
	jsr	c_getw
	rts
FL:
	end
