; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
OFFSA:	set	1
OFFSX:	set	0
	.dcall	"1,1,_twice.L"
	xref.b	_twice.L
	switch	.text
_twice:
FL:
	sta	_twice.L
	lda	_twice.L
	sta	_twice.L-OFFSX
	lda	_twice.L-OFFSX
	sta	_twice.L-OFFSA
	lda	_twice.L-OFFSA
	lsla
	nox
	rts
FL:
OFFSA:	set	1
OFFSX:	set	2
	.dcall	"2,1,_count.L"
	xref.b	_count.L
	switch	.text
_count:
FL:
	sta	_count.L
	clr	_count.L-OFFSA
	clr	_count.L-OFFSX
L7:
	lda	_count.L-OFFSX
	cmp	_count.L
	blo	L3
	lda	_count.L-OFFSA
	nox
	rts
L3:
	lda	_count.L-OFFSX
	nox
	jsr	_twice
	.dcall	"_count:_twice"
	add	_count.L-OFFSA
	sta	_count.L-OFFSA
	inc	_count.L-OFFSX
	bra	L7
FL:
OFFSA:	set	1
OFFSX:	set	2
	.dcall	"2,0,_main.L"
	xref.b	_main.L
	switch	.text
_main:
FL:
	clr	_main.L-OFFSX
L31:
	lda	_main.L-OFFSX
	clrx
	stx	c_reg
	ldx	#0
	stx	c_h
	ldx	#3
	jsr	c_imul
	.dcall	"_main:c_imul"
	ldx	_main.L-OFFSX
	sta	_tab,x
	inc	_main.L-OFFSX
	lda	_main.L-OFFSX
	cmp	#8
	blo	L31
	clr	_main.L-OFFSA
	clr	_main.L-OFFSX
L12:
	ldx	_main.L-OFFSX
	lda	_main.L-OFFSA
	add	_tab,x
	sta	_main.L-OFFSA
	inc	_main.L-OFFSX
	lda	_main.L-OFFSX
	cmp	#8
	blo	L12
	lda	_main.L-OFFSA
	cmp	#84
	beq	L72
	clrx
	lda	#1
	rts
L72:
	lda	_main.L-OFFSA
	nox
	jsr	_twice
	.dcall	"_main:_twice"
	sta	_main.L-OFFSA
	lda	_main.L-OFFSX
	cmp	#8
	beq	L13
	clrx
	lda	#2
	rts
L13:
	lda	_main.L-OFFSA
	cmp	#168
	beq	L33
	clrx
	lda	#3
	rts
L33:
	lda	#1
	sta	_main.L-OFFSX
L53:
	lda	_main.L-OFFSX
	nox
	jsr	_count
	.dcall	"_main:_count"
	sub	_main.L-OFFSA
	nega
	sta	_main.L-OFFSA
	inc	_main.L-OFFSX
	lda	_main.L-OFFSX
	cmp	#5
	blo	L53
	lda	_main.L-OFFSA
	cmp	#148
	beq	L34
	clrx
	lda	#4
	rts
L34:
	lda	_main.L-OFFSX
	cmp	#5
	beq	L54
	clrx
	lda	#5
	rts
L54:
	clrx
	clra
	rts
FL:
	switch	.bss
_tab:
	ds.b	8
	xdef	_main
	xdef	_count
	xdef	_twice
	xdef	_tab
	xref.b	c_reg
	xref.b	c_h
	xref	c_imul
	xref.b	_count.L
	xref.b	_twice.L
	end
