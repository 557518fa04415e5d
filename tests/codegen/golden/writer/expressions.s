; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_expressions:
FL:
FL:
.const:	section	.text
L51:
	dc.b	"ab",0
L11:
	dc.w	16320,0
	end
