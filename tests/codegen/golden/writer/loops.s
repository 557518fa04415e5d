; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_loops:
FL:
L3:
L11:
L7:
L5:
L31:
L71:
L51:
L12:
L32:
L72:
L33:
L13:
L53:
L14:
L54:
L74:
L35:
L16:
L75:
L55:
FL:
	end
