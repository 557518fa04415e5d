; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"4,2,_branch.L"
	xref.b	_branch.L
	switch	.text
_branch:
FL:
	sta	_branch.L+1
	stx	_branch.L
	tst	_branch.L+1
	bne	L2
	tst	_branch.L
L2:
	beq	L3
	lda	#1
	sta	_branch.L-1
	clr	_branch.L-2
L5:
	tst	_branch.L+1
	bne	L4
	tst	_branch.L
L4:
	beq	L7
	lda	#1
	sta	_branch.L-3
	clr	_branch.L-4
L7:
	lda	_branch.L-1
	ldx	_branch.L-2
	add	_branch.L-3
	sta	c_reg+1
	txa
	adc	_branch.L-4
	tax
	lda	c_reg+1
	rts
L3:
	lda	#2
	sta	_branch.L-1
	clr	_branch.L-2
	bra	L5
FL:
	.dcall	"6,2,_loops.L"
	xref.b	_loops.L
	switch	.text
_loops:
FL:
	sta	_loops.L+1
	stx	_loops.L
	clr	_loops.L-2
		clr	_loops.L-1
L51:
	lda	_loops.L
	eor	#128
	sta	c_reg
	lda	_loops.L-1
	sub	_loops.L+1
	lda	_loops.L-2
	eor	#128
	sbc	c_reg
	blo	L11
L12:
	lda	#1
	sta	_loops.L-5
	clr	_loops.L-6
	clrx
	lda	#1
	jsr	_f
	.dcall	"_loops:_f"
	tsta
	bne	L01
	tstx
L01:
	beq	L12
	lda	_loops.L-3
	ldx	_loops.L-4
	add	_loops.L-5
	sta	c_reg+1
	txa
	adc	_loops.L-6
	tax
	lda	c_reg+1
	rts
L11:
	ldx	_loops.L-2
	stx	_loops.L-4
	lda	_loops.L-1
	sta	_loops.L-3
	inc	_loops.L-1
	bne	L6
	inc	_loops.L-2
L6:
	bra	L51
FL:
	.dcall	"4,2,_choose.L"
	xref.b	_choose.L
	switch	.text
_choose:
FL:
	sta	_choose.L+1
	stx	_choose.L
	lda	_choose.L+1
	cmp	#1
	bne	L21
	lda	_choose.L
	cmp	#0
L21:
	bne	L13
	lda	#1
	sta	_choose.L-1
	clr	_choose.L-2
L73:
	lda	_choose.L+1
	cmp	#1
	bne	L41
	lda	_choose.L
	cmp	#0
L41:
	bne	L54
	lda	#1
	sta	_choose.L-3
	clr	_choose.L-4
L54:
	lda	_choose.L-1
	ldx	_choose.L-2
	add	_choose.L-3
	sta	c_reg+1
	txa
	adc	_choose.L-4
	tax
	lda	c_reg+1
	rts
L13:
	lda	#2
	sta	_choose.L-1
	clr	_choose.L-2
	bra	L73
FL:
	.dcall	"4,2,_jumps.L"
	xref.b	_jumps.L
	switch	.text
_jumps:
FL:
	sta	_jumps.L+1
	stx	_jumps.L
	tst	_jumps.L+1
	bne	L61
	tst	_jumps.L
L61:
	beq	L15
L74:
	lda	#2
	sta	_jumps.L-3
	clr	_jumps.L-4
	tst	_jumps.L+1
	bne	L02
	tst	_jumps.L
L02:
	beq	L35
	lda	#3
	sta	_jumps.L-1
	clr	_jumps.L-2
	tst	_jumps.L-1
	bne	L22
	tst	_jumps.L-2
L22:
	beq	L35
	ldx	_jumps.L-2
	stx	_g
	lda	_jumps.L-1
	sta	_g+1
L35:
	lda	_jumps.L-1
	ldx	_jumps.L-2
	add	_jumps.L-3
	sta	c_reg+1
	txa
	adc	_jumps.L-4
	tax
	lda	c_reg+1
	rts
L15:
	lda	#1
	sta	_jumps.L-1
	clr	_jumps.L-2
	bra	L74
FL:
	.dcall	"6,0,_address.L"
	xref.b	_address.L
	switch	.text
_address:
FL:
	lda	#low(_address.L-2)
	ldx	#high(_address.L-2)
	jsr	_f
	.dcall	"_address:_f"
	lda	_address.L-1
	ldx	_address.L-2
	add	_address.L-5
	sta	c_reg+1
	txa
	adc	_address.L-6
	tax
	lda	c_reg+1
	rts
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_address
	xdef	_jumps
	xdef	_choose
	xdef	_loops
	xdef	_branch
	xref	_f
	xdef	_g
	xref.b	c_reg
	xref.b	_f.L
	end
