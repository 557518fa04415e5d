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
_x:
	dc.w	3
.const:	section	.text
L3_s:
	dc.b	"ab",0
	ds.b	1
L5_r:
	dc.w	1
	dc.w	2
	switch	.data
L7_calls:
	dc.w	4
	switch	.text
_f:
FL:
FL:
	xdef	_f
	xdef	_x
	end
