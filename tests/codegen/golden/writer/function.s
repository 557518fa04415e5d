; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
OFFSX:	set	-1
	.dcall	"4,5,_group.L"
	xref.b	_group.L
	switch	.text
_group:
FL:
	sta	_group.L
	lda	_group.L-OFFSX
	sta	c_lreg+3
	lsla
	clra
	sbc	#0
	sta	c_lreg+2
	sta	c_lreg+1
	sta	c_lreg
	ldx	#_group.L+2
	jsr	c_xladd
	.dcall	"_group:c_xladd"
	lda	c_lreg+2
	sta	c_reg
	lda	c_lreg+3
	ldx	c_reg
	rts
FL:
_noparams:
FL:
	noa
	rts
FL:
	xref.b	c_lreg
	xref.b	c_reg
	xref	c_xladd
	end
