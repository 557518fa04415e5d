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
	switch	.bss
_c:
	ds.b	1
_port:
	ds.b	4
_i:
	ds.b	2
_l:
	ds.b	4
	xdef	_narrow
	xdef	_c
	xdef	_port
	xdef	_i
	xdef	_l
	xref.b	c_lreg
	xref	c_lrsh
	end
