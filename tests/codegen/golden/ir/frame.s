; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"2,7,_f.L"
	xref.b	_f.L
	switch	.text
_f:
FL:
	sta	_f.L
	ldx	_f.L+5
	stx	_f.L-2
	lda	_f.L+6
	sta	_f.L-1
	ldx	_f.L+3
	stx	_g
	lda	_f.L+4
	sta	_g+1
	clrx
	lda	_f.L
	bpl	L2
	comx
L2:
	sta	_f.L+6
	stx	_f.L+5
	lda	_g+1
	add	_f.L+6
	sta	_g+1
	lda	_g
	adc	_f.L+5
	sta	_g
	lda	_f.L-1
	ldx	_f.L-2
	rts
FL:
	.dcall	"1,3,_flags.L"
	xref.b	_flags.L
	switch	.text
_flags:
FL:
	sta	_flags.L
	lda	_flags.L+1
	eor	#128
	sta	c_reg
	lda	#3
	sub	_flags.L+2
	lda	#128
	sbc	c_reg
	jbhs	L4
	clrx
	lda	#1
	jbr	L6
L4:
	clrx
	clra
L6:
	eor		_flags.L-1
	and	#1
	eor		_flags.L-1
	sta	_flags.L-1
	lda	_flags.L-1
	bit	#1
	jbeq	L01
	lda	_flags.L
	bit	#1
	jbeq	L01
	clrx
	lda	#1
	jbr	L21
L01:
	clrx
	clra
L21:
	rts
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_flags
	xdef	_f
	xdef	_g
	xref.b	c_reg
	end
