; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_at:	equ	80
	xdef	_at
	.dcall	"_at@80,1"
_near2:	equ	768
	xdef	_near2
	.dcall	"_near2@768,2"
	end
