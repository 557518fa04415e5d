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
	switch	.data
_lv:
	dc.b	3
.bit:	section	.bsct,bit
_ready:
	dc.b	1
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
	dc.l	15
	dc.l	23
	dc.l	402653184
	dc.l	0
	dc.l	L71
	dc.l	L12
L32:
	dc.b	"twice",0
	dc.b	14
L52:
	dc.l	1
L72:
	dc.b	"scale",0
	dc.b	14
L13:
	dc.b	"p",0
	dc.b	15
L33:
	dc.l	0
L73:
	dc.l	L53
L14:
	dc.b	"x",0
	dc.b	9
L34:
	dc.b	"y",0
	dc.b	9
L54:
	dc.b	"point",0
	dc.b	10
L53:
	dc.l	L54
	dc.l	L14
	dc.l	0
	dc.l	402653184
	dc.l	0
	dc.l	L34
	dc.l	2
	dc.l	402653184
	dc.l	0
	dc.l	0
	dc.l	4
L74:
	dc.b	"wide",0
	dc.b	16
L15:
	dc.l	1
L35:
	dc.b	"w",0
	dc.b	16
L55:
	dc.b	"h",0
	dc.b	16
L71:
	dc.l	L32
	dc.l	_area.L+3
	dc.l	16777216
	dc.l	L52
	dc.l	L72
	dc.l	_area.L+2
	dc.l	134217728
	dc.l	0
	dc.l	L13
	dc.l	_area.L
	dc.l	1207959616
	dc.l	L33
	dc.l	L74
	dc.l	_area.L-3
	dc.l	16777216
	dc.l	L15
	dc.l	L35
	dc.l	_area.L-2
	dc.l	402653184
	dc.l	0
	dc.l	L55
	dc.l	_area.L-7
	dc.l	536870912
	dc.l	0
	dc.l	0
L12:
	dc.l	0
	.dstring	"~count"
	dc.l	1
	switch	.text
	.dcall	"15,4,_area.L"
	xref.b	_area.L
	switch	.text
_area:
FL:
	.dstart	"t.c~area:15-15"
	sta	_area.L+1
VL:
	stx	_area.L
VL:
	.dentry	"t.c~area:-0.0"
	.dline	"t.c:16.8.13"
	lda	_area.L
	sta	c_h
	ldx	_area.L+1
	jsr	c_getw
	.dcall	"_area:c_getw"
	sta	_area.L-1
	stx	_area.L-2
	.dline	"t.c:17.13.19"
	lda	_area.L-2
	eor	#128
	sta	c_reg
	lda	#10
	sub	_area.L-1
	lda	#128
	sbc	c_reg
	jbhs	L2
	clrx
	lda	#1
	jbr	L4
L2:
	clrx
	clra
L4:
	eor		_area.L-3
	and	#1
	eor		_area.L-3
	sta	_area.L-3
	.dline	"t.c:19.11.16"
	lda	_area.L+1
	ldx	_area.L
	add	#2
	bcc	L6
	incx
L6:
	stx	c_h
	tax
	jsr	c_getw
	.dcall	"_area:c_getw"
	jsr	c_xtol
	.dcall	"_area:c_xtol"
	ldx	#_area.L-7
	jsr	c_rtoxl
	.dcall	"_area:c_rtoxl"
	.dline	"t.c:20.4.11"
	lda	L3_count+1
	add	#1
	sta	L3_count+1
	lda	L3_count
	adc	#0
	sta	L3_count
	.dline	"t.c:21.4.56"
	lda	_area.L-3
	and	#1
	clr	c_reg
	sta	_area.L-8
	lda	c_reg
	sta	_area.L-9
	lda	_area.L+3
	and	#1
	clr	c_reg
	add	_area.L-8
	sta	c_reg+1
	lda	c_reg
	adc	_area.L-9
	sta	c_reg
	lda	c_reg+1
	sta	_area.L-10
	lda	c_reg
	sta	_area.L-11
	lda	_area.L+2
	sta	c_lreg+3
	lsla
	clra
	sbc	#0
	sta	c_lreg+2
	sta	c_lreg+1
	sta	c_lreg
	ldx	#_area.L-15
	jsr	c_rtoxl
	.dcall	"_area:c_rtoxl"
	lda	_area.L-1
	ldx	_area.L-2
	jsr	c_xtol
	.dcall	"_area:c_xtol"
	ldx	#_area.L-7
	jsr	c_xlmul
	.dcall	"_area:c_xlmul"
	ldx	#_area.L-15
	jsr	c_xlmul
	.dcall	"_area:c_xlmul"
	lda	c_lreg+2
	sta	c_reg
	lda	c_lreg+3
	ldx	#0
	stx	c_h
	ldx	#3
	jsr	c_imul
	.dcall	"_area:c_imul"
	ldx	_area.L-11
	stx	c_h
	ldx	_area.L-10
	jsr	c_imul
	.dcall	"_area:c_imul"
	ldx	c_reg
	.dquit	"t.c~area:1"
	.dendfn	"t.c:15-15"
	rts
FL:
	switch	.debug
L51:
	dc.l	0
	dc.l	L5
	dc.l	0
	dc.l	1
	dc.l	23
	dc.l	0
	dc.l	0
	dc.l	L75
L16:
	dc.b	"ready",0
	dc.b	6
L36:
	dc.b	"bits",0
	dc.b	6
L76:
	dc.l	L56
L17:
	dc.b	"lo",0
	dc.b	9
L37:
	dc.l	2
L57:
	dc.b	"mid",0
	dc.b	9
L77:
	dc.l	5
L101:
	dc.b	"flags",0
	dc.b	10
L56:
	dc.l	L101
	dc.l	L17
	dc.l	0
	dc.l	184549376
	dc.l	L37
	dc.l	L57
	dc.l	1
	dc.l	184549376
	dc.l	L77
	dc.l	0
	dc.l	2
L301:
	dc.b	"lv",0
	dc.b	6
L701:
	dc.l	L501
L111:
	dc.b	"low",0
	dc.b	12
L311:
	dc.b	"high",0
	dc.b	12
L511:
	dc.b	"level",0
	dc.b	13
L501:
	dc.l	L511
	dc.l	L111
	dc.l	0
	dc.l	167772160
	dc.l	0
	dc.l	L311
	dc.l	3
	dc.l	167772160
	dc.l	0
	dc.l	0
	dc.l	1
L711:
	dc.b	"head",0
	dc.b	6
L121:
	dc.l	0
L521:
	dc.l	L321
L721:
	dc.b	"value",0
	dc.b	9
L131:
	dc.b	"next",0
	dc.b	9
L331:
	dc.l	0
	dc.l	L321
L531:
	dc.b	"node",0
	dc.b	10
L321:
	dc.l	L531
	dc.l	L721
	dc.l	0
	dc.l	402653184
	dc.l	0
	dc.l	L131
	dc.l	2
	dc.l	1207959616
	dc.l	L331
	dc.l	0
	dc.l	4
L731:
	dc.b	"count",0
	dc.b	1
L75:
	dc.l	L16
	dc.l	_ready
	dc.l	16777216
	dc.l	0
	dc.l	L36
	dc.l	_bits
	dc.l	1207959552
	dc.l	L76
	dc.l	L301
	dc.l	_lv
	dc.l	1258291200
	dc.l	L701
	dc.l	L711
	dc.l	_head
	dc.l	1207959616
	dc.l	L121
	dc.l	L731
	dc.l	L3_count
	dc.l	402653184
	dc.l	0
	dc.l	0
	switch	.bss
_bits:
	ds.b	2
_head:
	ds.b	2
L3_count:
	ds.b	2
	xdef	_area
	xdef	_ready
	xdef	_bits
	xdef	_lv
	xdef	_head
	xref.b	c_lreg
	xref.b	c_reg
	xref.b	c_h
	xref	c_imul
	xref	c_xlmul
	xref	c_rtoxl
	xref	c_xtol
	xref	c_getw
	end
