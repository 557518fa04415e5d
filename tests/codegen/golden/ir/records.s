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
_ptiny:
	ds.b	1
_pfar:
	ds.b	2
_po:
	ds.b	2
_o:
	ds.b	6
_u:
	ds.b	4
_m:
	ds.b	7
_s16:
	ds.b	2
_s8:
	ds.b	1
	xdef	_ptiny
	xdef	_pfar
	xdef	_po
	xdef	_o
	xdef	_u
	xdef	_m
	xdef	_s16
	xdef	_s8
	end
