; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"2,0,_loops.L"
	xref.b	_loops.L
	switch	.text
_loops:
FL:
L7:
	lda	#128
	sta	c_reg
	lda	_loops.L-1
	sub	#10
	lda	_loops.L-2
	eor	#128
	sbc	c_reg
	jblo	L3
L31:
	tst	_loops.L-1
	bne	L4
	tst	_loops.L-2
L4:
	beq	L31
L12:
	lda	_loops.L-1
	sub	#1
	sta	_loops.L-1
	bcc	L6
	dec	_loops.L-2
L6:
	tst	_loops.L-1
	bne	L01
	tst	_loops.L-2
L01:
	bne	L12
	tst	_loops.L-1
	bne	L21
	tst	_loops.L-2
L21:
	beq	L33
L13:
	clr	_loops.L-2
		clr	_loops.L-1
L14:
	lda	#128
	sta	c_reg
	lda	_loops.L-1
	sub	#8
	lda	_loops.L-2
	eor	#128
	sbc	c_reg
	blo	L53
	clr	_loops.L-2
		clr	_loops.L-1
L74:
	inc	_loops.L-1
	bne	L22
	inc	_loops.L-2
L22:
	lda	#128
	sta	c_reg
	lda	_loops.L-1
	sub	#4
	lda	_loops.L-2
	eor	#128
	sbc	c_reg
	blo	L74
L35:
	tst	_loops.L-1
	bne	L42
	tst	_loops.L-2
L42:
	beq	L75
	lda	#7
	sta	_loops.L-1
	clr	_loops.L-2
	noa
	rts
L75:
	inc	_loops.L-1
	bne	L62
	inc	_loops.L-2
L62:
	bra	L35
L53:
	inc	_loops.L-1
	bne	L61
	inc	_loops.L-2
L61:
	inc	_loops.L-1
	bne	L02
	inc	_loops.L-2
L02:
	bra	L14
L33:
	inc	_loops.L-1
	bne	L41
	inc	_loops.L-2
L41:
	bra	L13
L3:
	lda	_loops.L-1
	cmp	#3
	bne	L2
	lda	_loops.L-2
	cmp	#0
L2:
	jbne	L7
	jbr	L31
FL:
	xref.b	c_reg
	end
