; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_bytes:
FL:
L3:
L5:
L7:
L11:
L31:
L51:
L71:
L12:
L32:
L52:
L72:
L13:
L53:
FL:
_words:
FL:
L73:
L14:
L34:
L54:
L15:
FL:
_one:
FL:
L35:
L55:
L75:
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_one
	xdef	_words
	xdef	_bytes
	xdef	_g
	end
