; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"0,2,_branches.L"
	xref.b	_branches.L
	switch	.text
_branches:
FL:
	sta	_branches.L+1
	stx	_branches.L
	tst	_branches.L+1
	bne	L2
	tst	_branches.L
L2:
	beq	L3
	lda	#1
	sta	_g+1
	clra
	sta	_g
L3:
	lda	_branches.L
	eor	#128
	sta	c_reg
	lda	#2
	sub	_branches.L+1
	lda	#128
	sbc	c_reg
	bhs	L5
	lda	#2
	sta	_g+1
	clra
	sta	_g
L7:
	tst	_branches.L+1
	bne	L4
	tst	_branches.L
L4:
	beq	L11
	lda	_g+1
	ora		_g
	beq	L11
	lda	#4
	sta	_g+1
	clra
	sta	_g
L11:
	noa
	rts
L5:
	lda	#3
	sta	_g+1
	clra
	sta	_g
	bra	L7
FL:
	.dcall	"4,2,_loops.L"
	xref.b	_loops.L
	switch	.text
_loops:
FL:
	sta	_loops.L+1
	stx	_loops.L
	clr	_loops.L-4
		clr	_loops.L-3
L71:
	lda	_loops.L
	eor	#128
	sta	c_reg
	lda	#0
	sub	_loops.L+1
	lda	#128
	sbc	c_reg
	jblo	L31
L52:
	inc	_loops.L-3
	bne	L21
	inc	_loops.L-4
L21:
	lda	_loops.L-3
	cmp	#2
	bne	L41
	lda	_loops.L-4
	cmp	#0
L41:
	bne	L33
L72:
	lda	#128
	sta	c_reg
	lda	_loops.L-3
	sub	#10
	lda	_loops.L-4
	eor	#128
	sbc	c_reg
	blo	L52
	clr	_loops.L-2
		clr	_loops.L-1
L14:
	lda	_loops.L
	eor	#128
	sta	c_reg
	lda	_loops.L-1
	sub	_loops.L+1
	lda	_loops.L-2
	eor	#128
	sbc	c_reg
	blo	L53
L15:
	lda	_loops.L-3
	ldx	_loops.L-4
	jsr	_f
	.dcall	"_loops:_f"
	tsta
	bne	L62
	tstx
L62:
	beq	L15
	lda	_loops.L-3
	ldx	_loops.L-4
	rts
L53:
	lda	_loops.L-1
	cmp	#1
	bne	L02
	lda	_loops.L-2
	cmp	#0
L02:
	bne	L54
L73:
	inc	_loops.L-1
	bne	L42
	inc	_loops.L-2
L42:
	bra	L14
L54:
	lda	_loops.L-1
	cmp	#7
	bne	L22
	lda	_loops.L-2
	cmp	#0
L22:
	beq	L15
	lda	_loops.L-3
	add	_loops.L-1
	sta	_loops.L-3
	lda	_loops.L-4
	adc	_loops.L-2
	sta	_loops.L-4
	bra	L73
L33:
	lda	_loops.L-3
	add	#2
	sta	_loops.L-3
	bcc	L61
	inc	_loops.L-4
L61:
	bra	L72
L31:
	lda	_loops.L+1
	cmp	#5
	bne	L6
	lda	_loops.L
	cmp	#0
L6:
	jbeq	L52
	lda	_loops.L+1
	sub	#1
	sta	_loops.L+1
	bcc	L01
	dec	_loops.L
L01:
	jbr	L71
FL:
	.dcall	"0,2,_jumps.L"
	xref.b	_jumps.L
	switch	.text
_jumps:
FL:
	sta	_jumps.L+1
	stx	_jumps.L
L75:
	lda	_jumps.L
	eor	#128
	sta	c_reg
	lda	#100
	sub	_jumps.L+1
	lda	#128
	sbc	c_reg
	bhs	L36
	lda	_jumps.L+1
	ldx	_jumps.L
	rts
L36:
	lda	_jumps.L+1
	ldx	_jumps.L
	jsr	_f
	.dcall	"_jumps:_f"
	sta	_jumps.L+1
	stx	_jumps.L
	bra	L75
FL:
_forever:
FL:
L56:
	lda	_g+1
	add	#1
	sta	_g+1
	lda	_g
	adc	#0
	sta	_g
	bra	L56
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_forever
	xdef	_jumps
	xdef	_loops
	xdef	_branches
	xref	_f
	xdef	_g
	xref.b	c_reg
	xref.b	_f.L
	end
