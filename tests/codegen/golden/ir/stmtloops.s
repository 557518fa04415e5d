; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_branches:
FL:
L3:
L5:
L7:
L11:
FL:
_loops:
FL:
L31:
L32:
L71:
L12:
L52:
L33:
L72:
L53:
L54:
L74:
L73:
L14:
L34:
L15:
L55:
L35:
FL:
_jumps:
FL:
L75:
L36:
L16:
FL:
_forever:
FL:
L56:
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_forever
	xdef	_jumps
	xdef	_loops
	xdef	_branches
	xref	_f
	xdef	_g
	end
