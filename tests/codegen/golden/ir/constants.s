; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
.const:	section	.text
_SCALE:
	dc.w	8
_LIMIT:
	dc.b	200
_t:
	dc.w	1
	dc.w	2
	ds.b	4
_s:
	dc.b	"abc",0
_r:
	dc.w	-3
	dc.b	5
	ds.b	4
_u:
	dc.w	258
	switch	.data
_port:
	dc.w	7
	switch	.const
_at:
	dc.w	_buf+2
L7:
_K:
	dc.w	16416,0
	switch	.text
	.dcall	"2,0,_reads.L"
	xref.b	_reads.L
	switch	.text
_reads:
FL:
	lda	_x+1
	ldx	_x
	lsla
	rolx
	lsla
	rolx
	lsla
	rolx
	sta	_x+1
	stx	_x
	lda	#128
	sta	c_reg
	lda	_x+1
	sub	#200
	lda	_x
	eor	#128
	sbc	c_reg
	jbhs	L2
	clrx
	lda	#1
	jbr	L4
L2:
	clrx
	clra
L4:
	sta	_x+1
	stx	_x
	lda	#2
	sta	_x+1
	clra
	sta	_x
	lda	#98
	sta	_x+1
	clra
	sta	_x
	lda	#2
	sta	_x+1
	clra
	sta	_x
	clrx
	lda	_u+1
	bpl	L6
	comx
L6:
	sta	_reads.L-1
	stx	_reads.L-2
	lda	_u+1
	ldx	_u
	add	_reads.L-1
	sta	c_reg+1
	txa
	adc	_reads.L-2
	tax
	lda	c_reg+1
	sta	_x+1
	stx	_x
	ldx	_port
VL:
	stx	_x
	lda	_port+1
VL:
	sta	_x+1
	lda	_i
	lsla
	clr	c_reg
	add	#low(_t)
	sta	c_reg+1
	lda	c_reg
	adc	#high(_t)
	sta	c_reg
	lda	c_reg+1
	ldx	c_reg
	stx	c_h
	tax
	jsr	c_getw
	.dcall	"_reads:c_getw"
	sta	_x+1
	stx	_x
	lda	#1
	sta	_buf+2
	lda	_f+3
	sta	c_lreg+3
	lda	_f+2
	sta	c_lreg+2
	lda	_f+1
	sta	c_lreg+1
	lda	_f
	sta	c_lreg
	ldx	#high(L7)
	stx	c_h
	ldx	#low(L7)
	jsr	c_fmul
	.dcall	"_reads:c_fmul"
	ldx	#high(L7)
	stx	c_h
	ldx	#low(L7)
	jsr	c_fadd
	.dcall	"_reads:c_fadd"
	ldx	#high(_f)
	stx	c_h
	ldx	#low(_f)
	jsr	c_rtol
	.dcall	"_reads:c_rtol"
	noa
	rts
FL:
	switch	.bss
_f:
	ds.b	4
_i:
	ds.b	1
_x:
	ds.b	2
_buf:
	ds.b	4
	xdef	_reads
	xdef	_f
	xdef	_i
	xdef	_x
	xdef	_K
	xdef	_at
	xdef	_buf
	xdef	_port
	xdef	_u
	xdef	_r
	xdef	_s
	xdef	_t
	xdef	_LIMIT
	xdef	_SCALE
	xref.b	c_lreg
	xref.b	c_reg
	xref.b	c_h
	xref	c_rtol
	xref	c_fadd
	xref	c_fmul
	xref	c_getw
	end
