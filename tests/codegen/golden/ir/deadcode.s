; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"0,2,_dead.L"
	xref.b	_dead.L
	switch	.text
_dead:
FL:
	sta	_dead.L+1
	stx	_dead.L
	lda	#2
	sta	_g+1
	clra
	sta	_g
	lda	#4
	sta	_g+1
	clra
	sta	_g
	lda	#7
	sta	_g+1
	clra
	sta	_g
	tst	_dead.L+1
	bne	L2
	tst	_dead.L
L2:
	beq	L11
	lda	#8
	sta	_g+1
	clra
	sta	_g
L11:
	clr	_dead.L
		clr	_dead.L+1
L31:
	lda	_g+1
	add	_dead.L+1
	sta	_g+1
	lda	_g
	adc	_dead.L
	sta	_g
	inc	_dead.L+1
	bne	L4
	inc	_dead.L
L4:
	lda	#128
	sta	c_reg
	lda	_dead.L+1
	sub	#10
	lda	_dead.L
	eor	#128
	sbc	c_reg
	blo	L31
	lda	#10
	sta	_dead.L+1
	clr	_dead.L
	noa
	rts
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_dead
	xdef	_g
	xref.b	c_reg
	end
