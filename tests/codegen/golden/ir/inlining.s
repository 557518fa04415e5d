; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"7,2,_use.L"
	xref.b	_use.L
	switch	.text
_use:
FL:
	sta	_use.L+1
	stx	_use.L
	ldx	_g
	stx	_use.L-6
	lda	_g+1
	sta	_use.L-5
	clra
	sta	_g
	sta	_g+1
	lda	_use.L-5
	ldx	_use.L-6
	lsla
	rolx
	sta	_use.L-3
	stx	_use.L-4
	ldx	_use.L-4
	stx	_use.L-2
	lda	_use.L-3
	sta	_use.L-1
	noa
	jsr	_count
	.dcall	"_use:_count"
	ldx	_use.L
	stx	_use.L-4
	lda	_use.L+1
	sta	_use.L-3
	ldx	_use.L-4
	stx	_use.L-2
	lda	_use.L-3
	sta	_use.L-1
	clra
	sta	_g
	sta	_g+1
	lda	_use.L+1
	ldx	_use.L
	lsla
	rolx
	sta	_use.L-3
	stx	_use.L-4
	clra
	sta	_g
	sta	_g+1
	lda	_use.L-1
	ldx	_use.L-2
	lsla
	rolx
	sta	_use.L-5
	stx	_use.L-6
	lda	_use.L-3
	ldx	_use.L-4
	add	_use.L-5
	sta	c_reg+1
	txa
	adc	_use.L-6
	tax
	lda	c_reg+1
	sta	_use.L-1
	stx	_use.L-2
	lda	_calls+1
	add	#1
	sta	_calls+1
	lda	_calls
	adc	#0
	sta	_calls
	clr	_use.L-7
	tst	_use.L+1
	bne	L2
	tst	_use.L
L2:
	beq	L12
	clra
	sta	_g
	sta	_g+1
	lda	_use.L+1
	ldx	_use.L
	lsla
	rolx
	sta	_use.L-5
	stx	_use.L-6
	lda	_use.L-6
	eor	#128
	sta	c_reg
	lda	#4
	sub	_use.L-5
	lda	#128
	sbc	c_reg
	jbhs	L4
	lda	#1
	jbr	L6
L4:
	clra
L6:
	sta	_use.L-7
L12:
	tst	_use.L-7
	beq	L71
	lda	#1
	sta	_use.L-1
	clr	_use.L-2
L71:
	lda	_use.L-1
	ldx	_use.L-2
	rts
FL:
	switch	.bss
_calls:
	ds.b	2
_g:
	ds.b	2
	xdef	_use
	xref	_count
	xdef	_calls
	xdef	_g
	xref.b	c_reg
	end
