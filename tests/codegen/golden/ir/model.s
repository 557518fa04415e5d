; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info	" -m 0x3010"
	.info
	.info	"cg05 V4.3.2:"
	.info
	switch	.bss
_afterStatic:
	ds.b	2
_p:
	ds.b	4
.const:	section	.text
_nowNear:
	ds.b	2
	switch	.ubsct
_fixed:
	ds.b	2
	switch	.bss
_plain:
	ds.b	2
	xdef	_afterStatic
	xdef	_p
	xdef	_nowNear
	xdef	_fixed
	xdef	_plain
	end
