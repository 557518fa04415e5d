; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
; Optimizer V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info	" -pb"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.info	"co05 V4.3.2:"
	.info
	switch	.data
_g:
	dc.w	3
	switch	.text
	.dcall	"514,2,_nine.L"
	xref.b	_nine.L
	switch	.text
_nine:
	sta	_nine.L+1
	stx	_nine.L
	clr	_nine.L-4
	clr	_nine.L-3
	lda	_nine.L
	eor	#128
	sta	c_reg
	clra
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L2
	lda	#1
	bra	L4
L2:
	clra
L4:
	eor	_nine.L-1
	and	#1
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#1
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L6
	lda	#1
	bra	L01
L6:
	clra
L01:
	lsla
	eor	_nine.L-1
	and	#2
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#2
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L21
	lda	#1
	bra	L41
L21:
	clra
L41:
	lsla
	lsla
	eor	_nine.L-1
	and	#4
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#3
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L61
	lda	#1
	bra	L02
L61:
	clra
L02:
	lsla
	lsla
	lsla
	eor	_nine.L-1
	and	#8
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#4
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L22
	lda	#1
	bra	L42
L22:
	clra
L42:
	lsla
	lsla
	lsla
	lsla
	eor	_nine.L-1
	and	#16
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#5
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L62
	lda	#1
	bra	L03
L62:
	clra
L03:
	rora
	rora
	rora
	rora
	eor	_nine.L-1
	and	#32
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#6
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L23
	lda	#1
	bra	L43
L23:
	clra
L43:
	rora
	rora
	rora
	eor	_nine.L-1
	and	#64
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#7
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L63
	lda	#1
	bra	L04
L63:
	clra
L04:
	rora
	rora
	eor	_nine.L-1
	and	#128
	eor	_nine.L-1
	sta	_nine.L-1
	lda	_nine.L
	eor	#128
	sta	c_reg
	lda	#8
	sub	_nine.L+1
	lda	#128
	sbc	c_reg
	bhs	L24
	lda	#1
	bra	L44
L24:
	clra
L44:
	eor	_nine.L-2
	and	#1
	eor	_nine.L-2
	sta	_nine.L-2
	and	#1
	clr	c_reg
	sta	c_reg
	clra
	sta	_nine.L-259
	lda	c_reg
	sta	_nine.L-260
	lda	_nine.L-1
	rola
	rola
	and	#1
	clr	c_reg
	ldx	#7
L05:
	lsla
	rol	c_reg
	decx
	bne	L05
	sta	_nine.L-387
	lda	c_reg
	sta	_nine.L-388
	lda	_nine.L-1
	rola
	rola
	rola
	and	#1
	clr	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	sta	_nine.L-451
	lda	c_reg
	sta	_nine.L-452
	lda	_nine.L-1
	rola
	rola
	rola
	rola
	and	#1
	clr	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	sta	_nine.L-483
	lda	c_reg
	sta	_nine.L-484
	lda	_nine.L-1
	and	#16
	lsra
	lsra
	lsra
	lsra
	clr	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	sta	_nine.L-499
	lda	c_reg
	sta	_nine.L-500
	lda	_nine.L-1
	and	#8
	lsra
	lsra
	lsra
	clr	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	sta	_nine.L-507
	lda	c_reg
	sta	_nine.L-508
	lda	_nine.L-1
	and	#4
	lsra
	lsra
	clr	c_reg
	lsla
	rol	c_reg
	lsla
	rol	c_reg
	sta	_nine.L-511
	lda	c_reg
	sta	_nine.L-512
	lda	_nine.L-1
	and	#1
	clr	c_reg
	sta	_nine.L-513
	lda	c_reg
	sta	_nine.L-514
	lda	_nine.L-1
	and	#2
	lsra
	clr	c_reg
	lsla
	rol	c_reg
	add	_nine.L-513
	sta	c_reg+1
	lda	c_reg
	adc	_nine.L-514
	sta	c_reg
	lda	c_reg+1
	add	_nine.L-511
	sta	c_reg+1
	lda	c_reg
	adc	_nine.L-512
	sta	c_reg
	lda	c_reg+1
	add	_nine.L-507
	sta	c_reg+1
	lda	c_reg
	adc	_nine.L-508
	sta	c_reg
	lda	c_reg+1
	add	_nine.L-499
	sta	c_reg+1
	lda	c_reg
	adc	_nine.L-500
	sta	c_reg
	lda	c_reg+1
	add	_nine.L-483
	sta	c_reg+1
	lda	c_reg
	adc	_nine.L-484
	sta	c_reg
	lda	c_reg+1
	add	_nine.L-451
	sta	c_reg+1
	lda	c_reg
	adc	_nine.L-452
	sta	c_reg
	lda	c_reg+1
	add	_nine.L-387
	sta	c_reg+1
	lda	c_reg
	adc	_nine.L-388
	sta	c_reg
	lda	c_reg+1
	add	_nine.L-259
	sta	_nine.L-3
	lda	c_reg
	adc	_nine.L-260
	sta	c_reg
	sta	_nine.L-4
	lda	_nine.L-1
	eor	#4
	sta	_nine.L-1
	lda	_nine.L-2
	eor	#1
	sta	_nine.L-2
	brclr	2,_nine.L-1,L3
	lda	_nine.L-3
	add	#232
	sta	_nine.L-3
	lda	_nine.L-4
	adc	#3
	sta	_nine.L-4
L3:
	brclr	0,_nine.L-2,L5
	lda	_nine.L-3
	add	#208
	sta	_nine.L-3
	lda	_nine.L-4
	adc	#7
	sta	_nine.L-4
L5:
	lda	_nine.L-3
	ldx	_nine.L-4
	rts
	.dcall	"1,2,_single.L"
	xref.b	_single.L
	switch	.text
_single:
	sta	_single.L+1
	stx	_single.L
	tsta
	bne	L65
	tstx
L65:
	beq	L25
	lda	#1
	bra	L45
L25:
	clra
L45:
	eor	_single.L-1
	and	#1
	eor	_single.L-1
	sta	_single.L-1
	bit	#1
	beq	L06
	clrx
	lda	#5
	rts
L06:
	clrx
	lda	#6
	rts
	.dcall	"5,2,_twoblocks.L"
	xref.b	_twoblocks.L
	switch	.text
_twoblocks:
	sta	_twoblocks.L+1
	stx	_twoblocks.L
	clr	_twoblocks.L-2
	clr	_twoblocks.L-1
	and	#1
	clrx
	tsta
	bne	L07
	tstx
L07:
	beq	L46
	lda	#1
	bra	L66
L46:
	clra
L66:
	eor	_twoblocks.L-3
	and	#1
	eor	_twoblocks.L-3
	sta	_twoblocks.L-3
	lda	_twoblocks.L+1
	and	#2
	clrx
	tsta
	bne	L67
	tstx
L67:
	beq	L27
	lda	#1
	bra	L47
L27:
	clra
L47:
	lsla
	eor	_twoblocks.L-3
	and	#2
	eor	_twoblocks.L-3
	sta	_twoblocks.L-3
	and	#1
	clr	c_reg
	sta	_twoblocks.L-4
	lda	c_reg
	sta	_twoblocks.L-5
	lda	_twoblocks.L-3
	and	#2
	lsra
	clr	c_reg
	lsla
	rol	c_reg
	add	_twoblocks.L-4
	sta	_twoblocks.L-1
	lda	c_reg
	adc	_twoblocks.L-5
	sta	c_reg
	sta	_twoblocks.L-2
	lda	_twoblocks.L+1
	and	#4
	clrx
	tsta
	bne	L401
	tstx
L401:
	beq	L001
	lda	#1
	bra	L201
L001:
	clra
L201:
	eor	_twoblocks.L-3
	and	#1
	eor	_twoblocks.L-3
	sta	_twoblocks.L-3
	bit	#1
	beq	L601
	lda	_twoblocks.L-1
	add	#4
	sta	_twoblocks.L-1
	bcc	L601
	inc	_twoblocks.L-2
L601:
	lda	_twoblocks.L-1
	ldx	_twoblocks.L-2
	rts
_main:
	lda	_g+1
	ldx	_g
	jsr	_nine
	.dcall	"_main:_nine"
	cmp	#215
	bne	L011
	cpx	#7
L011:
	beq	L11
	clrx
	lda	#1
	rts
L11:
	clrx
	lda	#9
	jsr	_nine
	.dcall	"_main:_nine"
	inca
	bne	L211
	cpx	#1
L211:
	beq	L31
	clrx
	lda	#2
	rts
L31:
	clrx
	clra
	jsr	_nine
	.dcall	"_main:_nine"
	cmp	#184
	bne	L411
	cpx	#11
L411:
	beq	L51
	clrx
	lda	#3
	rts
L51:
	clrx
	lda	#2
	jsr	_single
	.dcall	"_main:_single"
	cmp	#5
	bne	L12
	tstx
	bne	L12
	clrx
	clra
	jsr	_single
	.dcall	"_main:_single"
	cmp	#6
	bne	L021
	tstx
L021:
	beq	L71
L12:
	clrx
	lda	#4
	rts
L71:
	clrx
	lda	#7
	jsr	_twoblocks
	.dcall	"_main:_twoblocks"
	cmp	#7
	bne	L52
	tstx
	bne	L52
	clrx
	lda	#5
	jsr	_twoblocks
	.dcall	"_main:_twoblocks"
	cmp	#5
	bne	L421
	tstx
L421:
	beq	L32
L52:
	clrx
	lda	#5
	rts
L32:
	clrx
	clra
	rts
	xdef	_main
	xdef	_twoblocks
	xdef	_single
	xdef	_nine
	xdef	_g
	xref.b	c_reg
	xref.b	_twoblocks.L
	xref.b	_single.L
	xref.b	_nine.L
	end
