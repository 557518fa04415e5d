; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_badbit:	equ	17:0
	xdef	_badbit
	.dcall	"_badbit@17,1"
	end
; ---- status 1
#error cg05 unit.ir:0	unknown space: u1
#error cg05 unit.ir:0	unknown space: u2
#error cg05 unit.ir:0	unknown space: u3
#error cg05 unit.ir:0	unknown space: u4
#error cg05 unit.ir:0	unknown space: u5
#error cg05 unit.ir:0	unknown space: u6
#error cg05 unit.ir:0	unknown space: u7
#error cg05 unit.ir:0	unknown space: u8
