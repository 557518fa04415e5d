; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_simple:
FL:
L31:
L51:
L71:
L14:
L12:
L32:
L52:
L54:
L72:
L74:
L13:
L55:
L33:
L16:
L75:
L53:
L35:
FL:
_wide:
FL:
L36:
L56:
L17:
FL:
_fixed:
FL:
L57:
L501:
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_fixed
	xdef	_wide
	xdef	_simple
	xref	_f
	xdef	_g
	end
