; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info	" -x"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dfile	"t.c"
	switch	.debug
L5:
	dc.l	L7
	dc.l	L11
L7:
	dc.b	"t.c",0
	dc.b	140
L31:
	dc.b	"area",0
	dc.b	6
	.dtable	"t.c~area"
L11:
	dc.l	L51
	dc.l	L5
	dc.l	L31
	dc.l	4
	dc.l	11
	dc.l	402653184
	dc.l	0
	dc.l	L71
	dc.l	L12
L32:
	dc.b	"w",0
	dc.b	3
L71:
	dc.l	L32
	dc.l	2
	dc.l	402653184
	dc.l	0
	dc.l	0
L12:
	dc.l	0
	.dstring	"~count"
	dc.l	1
	switch	.text
_area:
FL:
	.dendfn	"t.c:9-9"
FL:
	switch	.debug
L51:
	dc.l	0
	dc.l	L5
	dc.l	0
	dc.l	1
	dc.l	11
	dc.l	0
	dc.l	0
	dc.l	L52
L72:
	dc.b	"count",0
	dc.b	1
L52:
	dc.l	L72
	dc.l	L3_count
	dc.l	402653184
	dc.l	0
	dc.l	0
	switch	.bss
L3_count:
	ds.b	2
	xdef	_area
	end
