; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_branch:
FL:
L3:
L5:
L7:
FL:
_loops:
FL:
L11:
L51:
L12:
L52:
L32:
FL:
_choose:
FL:
L72:
L13:
L53:
L14:
L73:
L33:
L34:
L54:
FL:
_jumps:
FL:
L15:
L74:
L35:
FL:
_address:
FL:
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_address
	xdef	_jumps
	xdef	_choose
	xdef	_loops
	xdef	_branch
	xref	_f
	xdef	_g
	end
