; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"0,1,_bytes.L"
	xref.b	_bytes.L
	switch	.text
_bytes:
FL:
	sta	_bytes.L
	lda	_bytes.L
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
L53:
	noa
	rts
L3:
	lda	#10
	sta	_g+1
	clra
	sta	_g
	bra	L53
L5:
	lda	#11
	sta	_g+1
	clra
	sta	_g
	bra	L53
L7:
	lda	#12
	sta	_g+1
	clra
	sta	_g
	bra	L53
L11:
	lda	#13
	sta	_g+1
	clra
	sta	_g
	bra	L53
L31:
	lda	#14
	sta	_g+1
	clra
	sta	_g
	bra	L53
L51:
	lda	#15
	sta	_g+1
	clra
	sta	_g
	bra	L53
L71:
	lda	#16
	sta	_g+1
	clra
	sta	_g
	bra	L53
L12:
	lda	#17
	sta	_g+1
	clra
	sta	_g
	bra	L53
L32:
	lda	#18
	sta	_g+1
	clra
	sta	_g
	bra	L53
L52:
	lda	#19
	sta	_g+1
	clra
	sta	_g
	bra	L53
L72:
	lda	#20
	sta	_g+1
	clra
	sta	_g
	bra	L53
L13:
	lda	#21
	sta	_g+1
	clra
	sta	_g
	jbr	L53
FL:
	.dcall	"0,2,_words.L"
	xref.b	_words.L
	switch	.text
_words:
FL:
	sta	_words.L+1
	stx	_words.L
	lda	_words.L+1
	ldx	_words.L
	cpx	#254
	jbne	L01
	sub	#212
	jbeq	L73
L01:
	tstx
	jbne	L21
	sub	#7
	jbeq	L34
	deca
	jbeq	L34
L21:
	cpx	#3
	jbne	L41
	sub	#232
	jbeq	L14
L41:
	lda	#4
	sta	_g+1
	clra
	sta	_g
L15:
	noa
	rts
L73:
	lda	#1
	sta	_g+1
	clra
	sta	_g
	bra	L15
L14:
	lda	#2
	sta	_g+1
	clra
	sta	_g
L34:
	lda	#3
	sta	_g+1
	clra
	sta	_g
	bra	L15
FL:
	.dcall	"0,2,_one.L"
	xref.b	_one.L
	switch	.text
_one:
FL:
	sta	_one.L+1
	stx	_one.L
	lda	_one.L+1
	cmp	#3
	bne	L61
	lda	_one.L
	cmp	#0
L61:
	bne	L75
	lda	#5
	sta	_g+1
	clra
	sta	_g
L75:
	noa
	rts
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_one
	xdef	_words
	xdef	_bytes
	xdef	_g
	end
