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
_later:
	ds.b	1
_completed:
	ds.b	12
_vp:
	ds.b	2
_second:
	ds.b	4
_first:
	ds.b	2
	xdef	_later
	xdef	_completed
	xdef	_vp
	xdef	_second
	xdef	_first
	end
