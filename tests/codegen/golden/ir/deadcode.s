; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_dead:
FL:
L5:
L3:
L7:
L11:
L31:
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_dead
	xdef	_g
	end
