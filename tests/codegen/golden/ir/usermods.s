; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	switch	.bss
_h:
	ds.b	1
_g:
	ds.b	1
_f:
	ds.b	1
_e:
	ds.b	1
_d:
	ds.b	1
_c:
	ds.b	1
_b:
	ds.b	1
_a:
	ds.b	1
	xdef	_h
	xdef	_g
	xdef	_f
	xdef	_e
	xdef	_d
	xdef	_c
	xdef	_b
	xdef	_a
	end
; ---- status 1
#error cg05 unit.ir:0	unknown space: m1
#error cg05 unit.ir:0	unknown space: m2
#error cg05 unit.ir:0	unknown space: m3
#error cg05 unit.ir:0	unknown space: m4
#error cg05 unit.ir:0	unknown space: m5
#error cg05 unit.ir:0	unknown space: m6
#error cg05 unit.ir:0	unknown space: m7
#error cg05 unit.ir:0	unknown space: m8
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
#error cg05 unit.ir:0	!unknown space modifier
