; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	switch	.data
_x:
	dc.w	3
.const:	section	.text
L3_s:
	dc.b	"ab",0
	ds.b	1
L5_r:
	dc.w	1
	dc.w	2
	switch	.data
L7_calls:
	dc.w	4
	switch	.text
	.dcall	"12,0,_f.L"
	xref.b	_f.L
	switch	.text
_f:
FL:
	lda	#5
	sta	_f.L-1
	clr	_f.L-2
	ldx	#4
L2:
	lda	L3_s-1,x
	sta	_f.L-7,x
	decx
	bne	L2
	ldx	#4
L4:
	lda	L5_r-1,x
	sta	_f.L-11,x
	decx
	bne	L4
	lda	_x+1
	ldx	_x
	inca
	bne	L6
	incx
L6:
	sta	_f.L-11
	stx	_f.L-12
	lda	_f.L-1
	add	_f.L-11
	sta	_f.L-1
	lda	_f.L-2
	adc	_f.L-12
	sta	_f.L-2
	lda	L7_calls+1
	add	#1
	sta	L7_calls+1
	lda	L7_calls
	adc	#0
	sta	L7_calls
	clrx
	lda	_f.L-6
	bpl	L01
	comx
L01:
	add	_f.L-1
	sta	c_reg+1
	txa
	adc	_f.L-2
	tax
	lda	c_reg+1
	add	_f.L-7
	sta	c_reg+1
	txa
	adc	_f.L-8
	tax
	lda	c_reg+1
	rts
FL:
	xdef	_f
	xdef	_x
	xref.b	c_reg
	end
