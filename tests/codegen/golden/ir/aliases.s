; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_low:	equ	64
	xdef	_low
	.dcall	"_low@64,1"
_mid:	equ	256
	xdef	_mid
	.dcall	"_mid@256,1"
_high:	equ	65536
	xdef	_high
_nearlow:	equ	32
	xdef	_nearlow
	.dcall	"_nearlow@32,2"
_flag:	equ	16:3
	xdef	_flag
	.dcall	"_flag@16,1"
	end
