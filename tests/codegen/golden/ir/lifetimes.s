; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"4,2,_stores.L"
	xref.b	_stores.L
	switch	.text
_stores:
FL:
	sta	_stores.L+1
	stx	_stores.L
	noa
	jsr	_f
	.dcall	"_stores:_f"
	lda	#1
	sta	_stores.L-1
	clr	_stores.L-2
	tst	_stores.L+1
	bne	L2
	tst	_stores.L
L2:
	beq	L3
	lda	#2
	sta	_stores.L-1
	clr	_stores.L-2
L3:
	ldx	_stores.L-2
	stx	_g
	lda	_stores.L-1
	sta	_g+1
	ldx	_g
	stx	_stores.L-4
	lda	_g+1
	sta	_stores.L-3
	tst	_stores.L-3
	bne	L4
	tst	_stores.L-4
L4:
	beq	L5
	clra
	sta	_g
	sta	_g+1
L5:
	clr	_stores.L
		clr	_stores.L+1
L7:
	lda	_g+1
	add	_stores.L+1
	sta	_g+1
	lda	_g
	adc	_stores.L
	sta	_g
	inc	_stores.L+1
	bne	L6
	inc	_stores.L
L6:
	lda	#128
	sta	c_reg
	lda	_stores.L+1
	sub	#4
	lda	_stores.L
	eor	#128
	sbc	c_reg
	blo	L7
	noa
	rts
FL:
	.dcall	"2,0,_seen.L"
	xref.b	_seen.L
	switch	.text
_seen:
FL:
	lda	#3
	sta	_seen.L-1
	clr	_seen.L-2
 nop
VL:
	noa
	rts
FL:
	.dcall	"2,1,_bytes.L"
	xref.b	_bytes.L
	switch	.text
_bytes:
FL:
	sta	_bytes.L
	lda	_bytes.L
	inca
	sta	_bytes.L
	clrx
	lda	_bytes.L
	bpl	L01
	comx
L01:
	sta	_g+1
	stx	_g
	lda	_g+1
	add	#2
	sta	_bytes.L
	clrx
	lda	_bytes.L
	bpl	L21
	comx
L21:
	stx	c_reg
	ldx	#1
	stx	c_h
	ldx	#44
	jsr	c_imul
	.dcall	"_bytes:c_imul"
	sta	_bytes.L-1
	lda	c_reg
	sta	_bytes.L-2
	ldx	_bytes.L-2
	stx	_g
	lda	_bytes.L-1
	sta	_g+1
	lda	_bytes.L
	nox
	rts
FL:
	.dcall	"2,4,_swap.L"
	xref.b	_swap.L
	switch	.text
_swap:
FL:
	sta	_swap.L+1
	stx	_swap.L
	ldx	_swap.L
	stx	_swap.L-2
	lda	_swap.L+1
	sta	_swap.L-1
	ldx	_swap.L+2
	stx	_swap.L
	lda	_swap.L+3
	sta	_swap.L+1
	ldx	_swap.L-2
	stx	_swap.L+2
	lda	_swap.L-1
	sta	_swap.L+3
	lda	_swap.L+1
	ldx	_swap.L
	sub	_swap.L+3
	sta	c_reg+1
	txa
	sbc	_swap.L+2
	tax
	lda	c_reg+1
	rts
FL:
	.dcall	"6,2,_loop.L"
	xref.b	_loop.L
	switch	.text
_loop:
FL:
	sta	_loop.L+1
	stx	_loop.L
	lda	_loop.L+1
	ldx	_loop.L
	lsla
	rolx
	sta	_loop.L-5
	stx	_loop.L-6
	clr	_loop.L-4
		clr	_loop.L-3
	clr	_loop.L-2
		clr	_loop.L-1
L12:
	lda	_loop.L
	eor	#128
	sta	c_reg
	lda	_loop.L-1
	sub	_loop.L+1
	lda	_loop.L-2
	eor	#128
	sbc	c_reg
	blo	L51
	lda	_loop.L-3
	ldx	_loop.L-4
	add	_loop.L-5
	sta	c_reg+1
	txa
	adc	_loop.L-6
	tax
	lda	c_reg+1
	rts
L51:
	lda	_loop.L-3
	add	_loop.L-1
	sta	_loop.L-3
	lda	_loop.L-4
	adc	_loop.L-2
	sta	_loop.L-4
	inc	_loop.L-1
	bne	L41
	inc	_loop.L-2
L41:
	bra	L12
FL:
	.dcall	"0,2,_nested.L"
	xref.b	_nested.L
	switch	.text
_nested:
FL:
	sta	_nested.L+1
	stx	_nested.L
	lda	_nested.L+1
	ldx	_nested.L
	inca
	bne	L61
	incx
L61:
	sta	_nested.L+1
	stx	_nested.L
	ldx	_nested.L
	stx	_g
	lda	_nested.L+1
	sta	_g+1
	lda	_g+1
	ldx	_g
	lsla
	rolx
	sta	_nested.L+1
	stx	_nested.L
	ldx	_nested.L
	stx	_g
	lda	_nested.L+1
	sta	_g+1
	lda	#0
	sta	c_h
	ldx	#3
	lda	_g
	sta	c_reg
	lda	_g+1
	jsr	c_imul
	.dcall	"_nested:c_imul"
	sta	_nested.L+1
	lda	c_reg
	sta	_nested.L
	ldx	_nested.L
	stx	_g
	lda	_nested.L+1
	sta	_g+1
	lda	_g+1
	ldx	_g
	rts
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_nested
	xdef	_loop
	xdef	_swap
	xdef	_bytes
	xdef	_seen
	xdef	_stores
	xref	_f
	xdef	_g
	xref.b	c_reg
	xref.b	c_h
	xref	c_imul
	end
