; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	switch	.debug
	.dfile	"w.c"
L3:
	dc.l	L5
	dc.l	L7
L5:
	dc.b	"w.c",0
	dc.b	140
L11:
	dc.b	"area",0
	dc.b	6
	.dtable	"w.c~area"
L7:
	dc.l	L31
	dc.l	L3
	dc.l	L11
	dc.l	3
	dc.l	12
	dc.l	536870912
	dc.l	0
	dc.l	L51
	dc.l	L71
L12:
	dc.b	"p",0
	dc.b	15
L32:
	dc.l	0
L72:
	dc.l	L52
L13:
	dc.b	"mx",0
	dc.b	9
L33:
	dc.b	"my",0
	dc.b	9
L53:
	dc.b	"pt",0
	dc.b	10
L52:
	dc.l	L53
	dc.l	L13
	dc.l	0
	dc.l	134217728
	dc.l	0
	dc.l	L33
	dc.l	1
	dc.l	402653184
	dc.l	0
	dc.l	0
	dc.l	3
L73:
	dc.b	"n",0
	dc.b	16
L51:
	dc.l	L12
	dc.l	_area.L+1
	dc.l	1207959616
	dc.l	L32
	dc.l	L73
	dc.l	_area.L-2
	dc.l	402653184
	dc.l	0
	dc.l	0
L71:
	.dstring	"~helper"
	dc.l	1
	dc.l	0
	switch	.text
	.dcall	"4,2,_area.L"
	xref.b	_area.L
	switch	.text
_area:
FL:
	sta	_area.L+1
	stx	_area.L
	lda	_area.L-1
	ldx	_area.L-2
	jsr	c_xtol
	.dcall	"_area:c_xtol"
	rts
FL:
	switch	.debug
L31:
	dc.l	0
	dc.l	L3
	dc.l	0
	dc.l	1
	dc.l	30
	dc.l	0
	dc.l	0
	dc.l	L14
L34:
	dc.b	"origin",0
	dc.b	6
L14:
	dc.l	L34
	dc.l	_origin
	dc.l	1207959552
	dc.l	L72
	dc.l	0
	xref	c_xtol
	end
