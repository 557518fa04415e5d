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
	end
