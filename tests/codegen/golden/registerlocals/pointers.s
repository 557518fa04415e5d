; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
OFFSX:	set	4
	.dcall	"4,0,_total.L"
	xref.b	_total.L
	switch	.text
_total:
FL:
	clr	_total.L-3
		clr	_total.L-2
	lda	#_buf
	sta	_total.L-OFFSX
L7:
	lda	_total.L-OFFSX
	cmp	#_buf+6
	bne	L3
	lda	_total.L-2
	ldx	_total.L-3
	rts
L3:
	ldx	_total.L-OFFSX
	lda	,x
	clr	c_reg
	tsta
	bpl	L2
	com	c_reg
L2:
	add	_total.L-2
	sta	_total.L-2
	lda	c_reg
	adc	_total.L-3
	sta	_total.L-3
	inc	_total.L-OFFSX
	bra	L7
FL:
OFFSA:	set	3
OFFSX:	set	4
	.dcall	"4,0,_main.L"
	xref.b	_main.L
	switch	.text
_main:
FL:
	lda	#253
	sta	_main.L-OFFSA
	lda	#_buf
	sta	_main.L-OFFSX
L71:
	lda	_main.L-OFFSX
	cmp	#_buf+6
	bne	L31
	lda	_buf
	cmp	#253
	bne	L52
	lda	_buf+5
	cmp	#7
	beq	L32
L52:
	clrx
	lda	#1
	rts
L31:
	ldx	_main.L-OFFSX
	lda	_main.L-OFFSA
	sta	,x
	inc	_main.L-OFFSA
	inc	_main.L-OFFSA
	inc	_main.L-OFFSX
	bra	L71
L32:
	lda	_main.L-OFFSA
	cmp	#9
	beq	L72
	clrx
	lda	#2
	rts
L72:
	noa
	jsr	_total
	.dcall	"_main:_total"
	cmp	#12
	bne	L4
	cpx	#0
L4:
	beq	L13
	clrx
	lda	#3
	rts
L13:
	lda	#_buf+2
	sta	_main.L-OFFSX
	lda	_buf+2
	add	_main.L-OFFSA
	sta	_buf+2
	lda	_buf+2
	cmp	#10
	beq	L33
	clrx
	lda	#4
	rts
L33:
	lda	_main.L-OFFSX
	inca
	tax
	lda	,x
	cmp	#3
	beq	L53
	clrx
	lda	#5
	rts
L53:
	clrx
	lda	_main.L-OFFSA
	bpl	L6
	comx
L6:
	sta	_main.L-1
	stx	_main.L-2
	ldx	_main.L-OFFSX
	lda	,x
	clr	c_reg
	tsta
	bpl	L01
	com	c_reg
L01:
	sub	_main.L-1
	sta	c_reg+1
	lda	c_reg
	sbc	_main.L-2
	sta	c_reg
	lda	c_reg+1
	sta	_main.L-OFFSA
	lda	_main.L-OFFSA
	cmp	#1
	beq	L73
	clrx
	lda	#6
	rts
L73:
	clrx
	clra
	rts
FL:
	switch	.ubsct
_buf:
	ds.b	6
	xdef	_main
	xdef	_total
	xdef	_buf
	xref.b	c_reg
	end
