; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
.eeprom:	section	.data
_kept:
	dc.w	513
	switch	.bss
_odd:
	ds.b	1
.zdata:	section	.bss
_vol:
	ds.b	1
	xdef	_handler
	xdef	_isr
_beyond:	equ	65536
	xdef	_beyond
	end
; ---- status 1
#error cg05 s.c:2	!redefined space: usea
#error cg05 s.c:2	unknown space: nosuch
#error cg05 s.c:2	!unknown space modifier
#error cg05 s.c:5	section type conflict: zdata
#error cg05 s.c:5	section name too long: averyveryverylongname
#error cg05 s.c:5	bad @interrupt usage:handler
