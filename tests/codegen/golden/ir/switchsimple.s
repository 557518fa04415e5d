; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"0,2,_simple.L"
	xref.b	_simple.L
	switch	.text
_simple:
FL:
	sta	_simple.L+1
	stx	_simple.L
	noa
	jsr	_f
	.dcall	"_simple:_f"
	lda	_simple.L+1
	ldx	_simple.L
	tstx
	jbne	L2
	sub	#2
	jbeq	L51
	deca
	jbeq	L71
L2:
L14:
	lda	_simple.L+1
	ldx	_simple.L
	tstx
	jbne	L6
	deca
	jbeq	L12
	deca
	jbeq	L32
L6:
	lda	#4
	sta	_g+1
	clra
	sta	_g
L72:
	lda	#5
	sta	_g+1
	clra
	sta	_g
	lda	_simple.L+1
	ldx	_simple.L
	tstx
	jbne	L21
	deca
	jbeq	L13
	deca
	jbeq	L33
	deca
	jbeq	L53
L21:
L35:
	noa
	rts
L51:
	lda	#2
	sta	_g+1
	clra
	sta	_g
	bra	L14
L71:
	lda	#3
	sta	_g+1
	clra
	sta	_g
	bra	L14
L12:
	bra	L72
L32:
	lda	#2
	sta	_g+1
	clra
	sta	_g
	bra	L72
L13:
	lda	_g+1
	ora		_g
L75:
	lda	#6
	sta	_g+1
	clra
	sta	_g
	bra	L35
L33:
	bra	L75
L53:
	lda	#7
	sta	_g+1
	clra
	sta	_g
	bra	L35
FL:
	.dcall	"0,1,_wide.L"
	xref.b	_wide.L
	switch	.text
_wide:
FL:
	sta	_wide.L
	lda	_wide.L
	clrx
	tstx
	jbne	L41
	sub	#44
	jbeq	L36
L41:
	cpx	#1
	jbne	L61
	sub	#44
	jbeq	L56
L61:
L17:
	noa
	rts
L36:
	lda	#8
	sta	_g+1
	clra
	sta	_g
	bra	L17
L56:
	lda	#9
	sta	_g+1
	clra
	sta	_g
	bra	L17
FL:
_fixed:
FL:
	lda	#2
	sta	_g+1
	clra
	sta	_g
	noa
	rts
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_fixed
	xdef	_wide
	xdef	_simple
	xref	_f
	xdef	_g
	end
