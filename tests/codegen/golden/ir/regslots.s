; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
OFFSA:	set	6
OFFSX:	set	7
	.dcall	"7,0,_locals.L"
	xref.b	_locals.L
	switch	.text
_locals:
FL:
	clr	_locals.L-3
		clr	_locals.L-2
	lda	#1
	sta	_locals.L-1
	clr	_locals.L-OFFSX
L3:
	clr	_locals.L-OFFSA
L51:
	lda	_locals.L-OFFSA
	cmp	_locals.L-OFFSX
	blo	L11
	inc	_locals.L-OFFSX
	lda	_locals.L-OFFSX
	cmp	#4
	blo	L3
	lda	_locals.L-2
	ldx	_locals.L-3
	rts
L11:
	clrx
	lda	_locals.L-1
	bpl	L2
	comx
L2:
	sta	_locals.L-4
	stx	_locals.L-5
	ldx	_locals.L-OFFSA
	lda	_tab,x
	clr	c_reg
	add	_locals.L-4
	sta	c_reg+1
	lda	c_reg
	adc	_locals.L-5
	sta	c_reg
	lda	c_reg+1
	add	_locals.L-2
	sta	_locals.L-2
	lda	c_reg
	adc	_locals.L-3
	sta	_locals.L-3
	inc	_locals.L-OFFSA
	bra	L51
FL:
OFFSA:	set	3
OFFSX:	set	4
	.dcall	"4,0,_blocks.L"
	xref.b	_blocks.L
	switch	.text
_blocks:
FL:
	clr	_blocks.L-2
		clr	_blocks.L-1
	lda	_tab+1
	sta	_blocks.L-OFFSX
	lda	_blocks.L-OFFSX
	clrx
	add	_blocks.L-1
	sta	_blocks.L-1
	txa
	adc	_blocks.L-2
	sta	_blocks.L-2
	lda	_where
	sta	_blocks.L-OFFSX
	ldx	_blocks.L-OFFSX
	lda	,x
	clr	c_reg
	tsta
	bpl	L4
	com	c_reg
L4:
	add	_blocks.L-1
	sta	_blocks.L-1
	lda	c_reg
	adc	_blocks.L-2
	sta	_blocks.L-2
	lda	_tab+1
	sta	_blocks.L-OFFSA
	lda	_blocks.L-OFFSA
	clrx
	add	_blocks.L-1
	sta	_blocks.L-1
	txa
	adc	_blocks.L-2
	sta	_blocks.L-2
	lda	_blocks.L-1
	ldx	_blocks.L-2
	rts
FL:
OFFSA:	set	-3
OFFSX:	set	0
	.dcall	"0,5,_params.L"
	xref.b	_params.L
	switch	.text
_params:
FL:
	sta	_params.L
	lda	_params.L
	sta	_params.L-OFFSX
	lda	_params.L-OFFSX
	add	_params.L-OFFSA
	add	_params.L+2
	nox
	rts
FL:
OFFSX:	set	-1
	.dcall	"0,2,_second.L"
	xref.b	_second.L
	switch	.text
_second:
FL:
	sta	_second.L
	lda	_second.L
	add	_second.L-OFFSX
	nox
	rts
FL:
	.dcall	"3,1,_yields.L"
	xref.b	_yields.L
	switch	.text
_yields:
FL:
	sta	_yields.L
	lda	_yields.L
	sta	_yields.L-1
	clr	_yields.L-2
L12:
	clr	_yields.L-3
L72:
	lda	_yields.L-2
	ldx	_yields.L-3
	mul
	add	_yields.L-1
	sta	_yields.L-1
	inc	_yields.L-3
	lda	_yields.L-3
	cmp	#5
	blo	L72
	inc	_yields.L-2
	lda	_yields.L-2
	cmp	#5
	blo	L12
	lda	_yields.L-1
	nox
	rts
FL:
	switch	.bss
_where:
	ds.b	1
_tab:
	ds.b	4
	xdef	_yields
	xdef	_second
	xdef	_params
	xdef	_blocks
	xdef	_locals
	xdef	_where
	xdef	_tab
	xref.b	c_reg
	end
