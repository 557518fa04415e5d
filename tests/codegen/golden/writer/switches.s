; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_switches:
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
L721:
L33:
L53:
L73:
L14:
L34:
L54:
L74:
L15:
L35:
L55:
L75:
L16:
L36:
L331:
L56:
L76:
L731:
L17:
L37:
L57:
L77:
L101:
L301:
L501:
L701:
L111:
L311:
L511:
L711:
L121:
L321:
L341:
FL:
	end
