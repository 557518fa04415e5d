; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
.const:	section	.text
L531:
	dc.w	2
	dc.l	-70000
	dc.w	L56
	dc.l	5
	dc.w	L76
	dc.w	L731
	switch	.text
	.dcall	"7,0,_switches.L"
	xref.b	_switches.L
	switch	.text
_switches:
FL:
	lda	_switches.L-1
	deca
	cmp	#12
	bhs	L2
	ldx	#3
	mul
	tax
	jmp	L4,x
VL:
L4:
VL:
	dc.b	204
	dc.w	L3
	dc.b	204
	dc.w	L5
	dc.b	204
	dc.w	L7
	dc.b	204
	dc.w	L11
	dc.b	204
	dc.w	L31
	dc.b	204
	dc.w	L51
	dc.b	204
	dc.w	L71
	dc.b	204
	dc.w	L12
	dc.b	204
	dc.w	L32
	dc.b	204
	dc.w	L52
	dc.b	204
	dc.w	L72
	dc.b	204
	dc.w	L13
L2:
L721:
	lda	_switches.L-2
	ldx	_switches.L-3
	tstx
	jbne	L6
	deca
	jbeq	L33
	deca
	jbeq	L53
	deca
	jbeq	L73
	deca
	jbeq	L14
	deca
	jbeq	L34
	deca
	jbeq	L54
	deca
	jbeq	L74
	deca
	jbeq	L15
	deca
	jbeq	L35
	deca
	jbeq	L55
	deca
	jbeq	L75
	deca
	jbeq	L16
L6:
L331:
	ldx	#_switches.L-7
	jsr	c_xltor
	.dcall	"_switches:c_xltor"
	lda	#high(L531)
	sta	c_h
	ldx	#low(L531)
	jmp	c_jltab
L3:
	bra	L721
L5:
	bra	L721
L7:
	bra	L721
L11:
	bra	L721
L31:
	bra	L721
L51:
	bra	L721
L71:
	bra	L721
L12:
	bra	L721
L32:
	bra	L721
L52:
	bra	L721
L72:
	bra	L721
L13:
	bra	L721
L33:
	bra	L331
L53:
	bra	L331
L73:
	bra	L331
L14:
	bra	L331
L34:
	bra	L331
L54:
	bra	L331
L74:
	bra	L331
L15:
	bra	L331
L35:
	bra	L331
L55:
	bra	L331
L75:
	bra	L331
L16:
	bra	L331
L56:
L731:
	lda	_switches.L-1
	cmp	#20
	bhs	L01
	ldx	#3
	mul
	tax
	jmp	L21,x
VL:
L21:
VL:
	dc.b	204
	dc.w	L37
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L57
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L77
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L101
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L301
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L501
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L701
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L111
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L311
	dc.b	204
	dc.w	L321
	dc.b	204
	dc.w	L511
	dc.b	204
	dc.w	L711
L01:
	sub	#-100
	jbeq	L17
	sub	#200
	jbeq	L121
L341:
	noa
	rts
L76:
	bra	L731
L17:
	bra	L341
L37:
	bra	L341
L57:
	bra	L341
L77:
	bra	L341
L101:
	bra	L341
L301:
	bra	L341
L501:
	bra	L341
L701:
	bra	L341
L111:
	bra	L341
L311:
	bra	L341
L511:
	bra	L341
L711:
	bra	L341
L121:
	bra	L341
L321:
	bra	L341
FL:
	xref.b	c_h
	xref	c_jltab
	xref	c_xltor
	end
