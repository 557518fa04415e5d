; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_branches:
FL:
L5:
L7:
L11:
L51:
L31:
L12:
L71:
L32:
L52:
L3:
L72:
L13:
L53:
L33:
FL:
	end
