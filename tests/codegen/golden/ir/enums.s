; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	switch	.bss
_h:
	ds.b	22
_d:
	ds.b	4
_c:
	ds.b	2
_b:
	ds.b	1
_a:
	ds.b	1
	xdef	_h
	xdef	_d
	xdef	_c
	xdef	_b
	xdef	_a
	end
