; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	xref	_h
	xref	_e
_f:
FL:
	clrx
	lda	#1
	jsr	_h
	.dcall	"_f:_h"
	sta	_e+1
	stx	_e
	noa
	rts
FL:
	xdef	_f
	xref.b	_h.L
	end
