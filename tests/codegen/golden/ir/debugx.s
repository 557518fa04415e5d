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
	switch	.debug
	.dfile	"t.c"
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
	.dcall	"8,3,_area.L"
	xref.b	_area.L
	switch	.text
_area:
FL:
	.dstart	"t.c~area:4-4"
	sta	_area.L+1
	stx	_area.L
	.dentry	"t.c~area:-0.0"
	.dline	"t.c:5.8.13"
	lda	_area.L
	sta	c_h
	ldx	_area.L+1
	jsr	c_getw
	.dcall	"_area:c_getw"
	sta	_area.L-1
	stx	_area.L-2
	.dline	"t.c:7.11.16"
	lda	_area.L+1
	ldx	_area.L
	add	#2
	bcc	L2
	incx
L2:
	stx	c_h
	tax
	jsr	c_getw
	.dcall	"_area:c_getw"
	jsr	c_xtol
	.dcall	"_area:c_xtol"
	ldx	#_area.L-6
	jsr	c_rtoxl
	.dcall	"_area:c_rtoxl"
	.dline	"t.c:8.4.11"
	lda	L3_count+1
	add	#1
	sta	L3_count+1
	lda	L3_count
	adc	#0
	sta	L3_count
	.dline	"t.c:9.4.31"
	clrx
	lda	_area.L+2
	bpl	L4
	comx
L4:
	sta	_area.L-7
	stx	_area.L-8
	lda	_area.L-1
	ldx	_area.L-2
	jsr	c_xtol
	.dcall	"_area:c_xtol"
	ldx	#_area.L-6
	jsr	c_xlmul
	.dcall	"_area:c_xlmul"
	lda	c_lreg+2
	sta	c_reg
	lda	c_lreg+3
	ldx	_area.L-8
	stx	c_h
	ldx	_area.L-7
	jsr	c_imul
	.dcall	"_area:c_imul"
	ldx	c_reg
	.dquit	"t.c~area:1"
	.dendfn	"t.c:4-4"
	rts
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
	xref.b	c_lreg
	xref.b	c_reg
	xref.b	c_h
	xref	c_imul
	xref	c_xlmul
	xref	c_rtoxl
	xref	c_xtol
	xref	c_getw
	end
