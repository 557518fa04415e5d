; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_narrow:
FL:
	lda	_l+3
	sta	_c
	lda	_i+1
	sta	_c
	lda	_l
	sta	_c
	lda	_i
	sta	_c
	lda	_port+3
VL:
	sta	c_lreg+3
	lda	_port+2
VL:
	sta	c_lreg+2
	lda	_port+1
VL:
	sta	c_lreg+1
	lda	_port
VL:
	sta	c_lreg
	lda	c_lreg+3
	sta	_c
	lda	#24
	ldx	_port+3
VL:
	stx	c_lreg+3
	ldx	_port+2
VL:
	stx	c_lreg+2
	ldx	_port+1
VL:
	stx	c_lreg+1
	ldx	_port
VL:
	stx	c_lreg
	jsr	c_lrsh
	.dcall	"_narrow:c_lrsh"
	lda	c_lreg+3
	sta	_c
	ldx	_l+2
	stx	_i
	lda	_l+3
	sta	_i+1
	noa
	rts
FL:
	.dcall	"2,0,_operators.L"
	xref.b	_operators.L
	switch	.text
_operators:
FL:
	lda	_a
	add	_b
	sta	_c
	lda	_a
	ldx	_b
	mul
	sta	_c
	ldx	_b
	lda	_a
	jsr	c_cdiv
	.dcall	"_operators:c_cdiv"
	sta	_c
	ldx	#7
	lda	_a
	jsr	c_cdiv
	.dcall	"_operators:c_cdiv"
	txa
	sta	_c
	lda	_i
	sta	c_h
	ldx	_i+1
	lda	_u
	sta	c_reg
	lda	_u+1
	jsr	c_udiv
	.dcall	"_operators:c_udiv"
	sta	_i+1
	lda	c_reg
	sta	_i
	lda	_b
	clrx
	sta	_operators.L-1
	stx	_operators.L-2
	lda	_a
	clrx
	add	_operators.L-1
	sta	c_reg+1
	txa
	adc	_operators.L-2
	tax
	lda	c_reg+1
	asrx
	rora
	sta	_c
	lda	_l+3
	sta	_sc
	lda	_l+2
	sta	_sc
	lda	_l+1
	sta	_c
	lda	_l
	sta	_sc
	lda	_i
	sta	_c
	ldx	_l+1
	stx	_i
	lda	_l+2
	sta	_i+1
	lda	_a
	nega
	sta	_c
	lda	_a
	coma
	sta	_c
	lda	_a
	lsla
	lsla
	sta	_c
	lda	_b
	and	#240
	sta	_operators.L-1
	lda	_a
	and	#15
	ora	_operators.L-1
	sta	_c
	lda	_i+1
	and	#15
	sta	_c
	lda	_a
	cmp	_b
	jbhs	L2
	lda	#1
	jbr	L4
L2:
	clra
L4:
	sta	_c
	noa
	rts
FL:
.const:	section	.text
L01:
	dc.l	-16776961
	switch	.text
_masks:
FL:
	lda	_l+2
	and	#15
	cmp	#3
	bne	L3
	clrx
	lda	#1
	rts
L3:
	lda	_ul+1
	tsta
	beq	L5
	clrx
	lda	#2
	rts
L5:
	lda	_l+2
	cmp	#18
	bne	L6
	lda	_l+1
	cmp	#0
L6:
	bne	L7
	clrx
	lda	#3
	rts
L7:
	lda	_l+3
	sta	c_lreg+3
	lda	_l+2
	sta	c_lreg+2
	lda	_l+1
	sta	c_lreg+1
	lda	_l
	sta	c_lreg
	ldx	#high(L01)
	stx	c_h
	ldx	#low(L01)
	jsr	c_land
	.dcall	"_masks:c_land"
	jsr	c_lrzmp
	.dcall	"_masks:c_lrzmp"
	bne	L11
	clrx
	lda	#4
	rts
L11:
	clrx
	clra
	rts
FL:
_fields:
FL:
	lda	_f
	and	#31
	ora	#160
	sta	_f
	lda	_f+1
	and	#7
	clr	c_reg
	cmp	#5
	bne	L31
	clrx
	lda	#1
	rts
L31:
	lda	_f
	lsra
	lsra
	and	#7
	clr	c_reg
	cmp	#2
	bne	L51
	clrx
	lda	#2
	rts
L51:
	lda	_f+1
	ldx	_f
	lsrx
	rora
	lsrx
	rora
	lsrx
	rora
	clrx
	and	#127
	cmp	#9
	bne	L21
	cpx	#0
L21:
	bne	L71
	clrx
	lda	#3
	rts
L71:
	lda	_vf
VL:
	bit	_vf+1
VL:
	lsra
	lsra
	clrx
	and	#7
	cmp	#2
	bne	L41
	cpx	#0
L41:
	bne	L12
	clrx
	lda	#4
	rts
L12:
	clrx
	clra
	rts
FL:
_calls:
FL:
	lda	#3
	sta	_u+1
	clra
	sta	_u
	lda	#2
	sta	_u+1
	clra
	sta	_u
	lda	_a
	add	_b
	nox
	jsr	_take
	.dcall	"_calls:_take"
	noa
	rts
FL:
	switch	.bss
_vf:
	ds.b	2
_f:
	ds.b	2
_ul:
	ds.b	4
_u:
	ds.b	2
_sc:
	ds.b	1
_b:
	ds.b	1
_a:
	ds.b	1
_c:
	ds.b	1
_port:
	ds.b	4
_i:
	ds.b	2
_l:
	ds.b	4
	xdef	_calls
	xref	_take
	xdef	_fields
	xdef	_vf
	xdef	_f
	xdef	_masks
	xdef	_ul
	xdef	_operators
	xdef	_u
	xdef	_sc
	xdef	_b
	xdef	_a
	xdef	_narrow
	xdef	_c
	xdef	_port
	xdef	_i
	xdef	_l
	xref.b	c_lreg
	xref.b	c_reg
	xref.b	c_h
	xref	c_lrzmp
	xref	c_land
	xref	c_udiv
	xref	c_cdiv
	xref	c_lrsh
	xref.b	_take.L
	end
