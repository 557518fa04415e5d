; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"6,0,_expressions.L"
	xref.b	_expressions.L
	switch	.text
_expressions:
FL:
	lda	#2
	sta	_put.L+2
	lda	_expressions.L-1
	ldx	_expressions.L-2
	jsr	_put
	.dcall	"_expressions:_put"
	noa
	jsr	_get
	.dcall	"_expressions:_get"
	sta	_expressions.L-5
	stx	_expressions.L-6
	lda	_expressions.L-1
	ldx	_expressions.L-2
	sta	_put.L+2
	lda	_expressions.L-5
	ldx	_expressions.L-6
	jsr	_put
	.dcall	"_expressions:_put"
	lda	_expressions.L-4
	sta	c_h
	ldx	_expressions.L-3
	jsr	c_call
	.dcall	"_expressions:c_call"
	.dcall	"_expressions:"
	clra
VL:
	lda _expressions.L-2
VL:
	lda	_expressions.L-1
	ldx	_expressions.L-2
	comx
	nega
	bcs	L2
	incx
L2:
	sta	_expressions.L-1
	stx	_expressions.L-2
	lda	_expressions.L-1
	ldx	_expressions.L-2
	coma
	comx
	sta	_expressions.L-1
	stx	_expressions.L-2
	brset	L3_flag,L4
	bset	L3_flag
	bra	L6
L4:
	bclr	L3_flag
L6:
	noa
	jsr	_get
	.dcall	"_expressions:_get"
	noa
	jsr	_get
	.dcall	"_expressions:_get"
	tst	_expressions.L-1
	bne	L61
	tst	_expressions.L-2
L61:
	jbne	L41
	noa
	jsr	_get
	.dcall	"_expressions:_get"
	tsta
	bne	L02
	tstx
L02:
	jbeq	L01
L41:
	clrx
	lda	#1
	jbr	L21
L01:
	clrx
	clra
L21:
	noa
	jsr	_get
	.dcall	"_expressions:_get"
	lda	_v+3
	sta	c_lreg+3
	lda	_v+2
	sta	c_lreg+2
	lda	_v+1
	sta	c_lreg+1
	lda	_v
	sta	c_lreg
	ldx	#high(L11)
	stx	c_h
	ldx	#low(L11)
	jsr	c_fmul
	.dcall	"_expressions:c_fmul"
	ldx	#high(_v)
	stx	c_h
	ldx	#low(_v)
	jsr	c_rtol
	.dcall	"_expressions:c_rtol"
	clr	_put.L+1
		clr	_put.L+2
	lda	L51
	nox
	jsr	_put
	.dcall	"_expressions:_put"
	tst	_expressions.L-1
	bne	L62
	tst	_expressions.L-2
L62:
	jbeq	L22
	lda	#1
	jbr	L42
L22:
	lda	#2
L42:
	sta	_port
VL:
	noa
	rts
FL:
.const:	section	.text
L51:
	dc.b	"ab",0
L11:
	dc.w	16320,0
	xref.b	c_lreg
	xref.b	c_h
	xref	c_rtol
	xref	c_fmul
	xref	c_call
	xref.b	_put.L
	end
