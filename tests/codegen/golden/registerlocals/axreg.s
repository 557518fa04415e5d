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
OFFSX:	set	2
	.dcall	"2,1,_sum3.L"
	xref.b	_sum3.L
	switch	.text
_sum3:
FL:
	sta	_sum3.L
	clr	_sum3.L-OFFSX
	lda	#1
	sta	_sum3.L-OFFSA
L7:
	lda	_sum3.L-OFFSA
	cmp	_sum3.L
	bls	L3
	lda	_sum3.L-OFFSX
	nox
	rts
L3:
	lda	_sum3.L-OFFSA
	ldx	#3
	mul
	add	_sum3.L-OFFSX
	sta	_sum3.L-OFFSX
	inc	_sum3.L-OFFSA
	bra	L7
FL:
_main:
FL:
	lda	#4
	nox
	jsr	_sum3
	.dcall	"_main:_sum3"
	cmp	#30
	jbeq	L2
	clrx
	lda	#1
	jbr	L4
L2:
	clrx
	clra
L4:
	rts
FL:
	xdef	_main
	xdef	_sum3
	xref.b	_sum3.L
	end
