; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	switch	.data
_shorter:
	dc.b	"abc",0
	ds.b	1
_equal:
	dc.b	97
	dc.b	98
	dc.b	99
_sized:
	dc.b	"abc",0
_partial:
	dc.w	1
	dc.w	2
	ds.b	4
_pairs:
	dc.w	1
	dc.w	2
	dc.w	3
	dc.w	4
_grid:
	dc.w	5
	dc.w	6
	dc.w	7
	ds.b	2
_packed:
	dc.b	25
_firstonly:
	dc.w	7
	ds.b	4
_big:
	dc.b	200
_fromu:
	dc.w	20334,27432
_half:
	dc.w	16128,0
_minus:
	dc.l	-2
_at:
	dc.w	_partial+2
_text:
	dc.w	L3
_un:
	dc.w	4660
	xdef	_un
	xdef	_text
	xdef	_at
	xdef	_minus
	xdef	_half
	xdef	_fromu
	xdef	_big
	xdef	_firstonly
	xdef	_packed
	xdef	_grid
	xdef	_pairs
	xdef	_partial
	xdef	_sized
	xdef	_equal
	xdef	_shorter
.const:	section	.text
L3:
	dc.b	"hi",0
	end
