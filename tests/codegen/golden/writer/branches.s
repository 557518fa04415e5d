; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"3,0,_branches.L"
	xref.b	_branches.L
	switch	.text
_branches:
FL:
	lda	#128
	sta	c_reg
	lda	_branches.L-1
	sub	#5
	lda	_branches.L-2
	eor	#128
	sbc	c_reg
	jbhs	L5
	lda	#1
	sta	_branches.L-3
L7:
	lda	_branches.L-1
	cmp	#1
	bne	L2
	lda	_branches.L-2
	cmp	#0
L2:
	bne	L11
	tst	_branches.L-3
	beq	L11
L3:
	lda	#0
	sta	_g+3
	lda	#0
	sta	_g+2
	lda	#0
	sta	_g+1
	lda	#0
	sta	_g
	lda	_branches.L-1
	cmp	#1
	bne	L6
	lda	_branches.L-2
	cmp	#0
L6:
	bne	L13
	lda	#6
	sta	_branches.L-1
	clr	_branches.L-2
L13:
	lda	#7
	sta	_branches.L-1
	clr	_branches.L-2
	tst	_branches.L-3
	beq	L53
L33:
	noa
	rts
L53:
	lda	#8
	sta	_branches.L-1
	clr	_branches.L-2
	bra	L33
L11:
	lda	_branches.L-2
	eor	#128
	sta	c_reg
	lda	#1
	sub	_branches.L-1
	lda	#128
	sbc	c_reg
	blo	L51
	tst	_branches.L-3
	beq	L31
L51:
	clr	_branches.L-2
		clr	_branches.L-1
L31:
	tst	_branches.L-1
	bne	L4
	tst	_branches.L-2
L4:
	beq	L12
	tst	_branches.L-3
	bne	L71
L12:
	lda	#3
	sta	_branches.L-1
	clr	_branches.L-2
L71:
	lda	#4
	sta	_branches.L-1
	clr	_branches.L-2
	bra	L3
L5:
	lda	#2
	sta	_branches.L-3
	jbr	L7
FL:
	xref.b	c_reg
	end
