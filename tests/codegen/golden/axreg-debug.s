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
_sum3.LX:	equ	_sum3.L-OFFSA
_sum3.LA:	equ	_sum3.L-OFFSX
	.dcall	"2,1,_sum3.L"
	xref.b	_sum3.L
	switch	.text
_sum3:
FL:
	.dstart	"axreg.c~sum3:1-1"
	sta	_sum3.L
VL:
	.dentry	"axreg.c~sum3:-0.0"
	clr	_sum3.L-OFFSX
	lda	#1
	sta	_sum3.L-OFFSA
L7:
	lda	_sum3.L-OFFSA
	cmp	_sum3.L
	bls	L3
	lda	_sum3.L-OFFSX
	bra	L2
VL:
L3:
	lda	_sum3.L-OFFSA
	ldx	#3
	mul
	add	_sum3.L-OFFSX
	sta	_sum3.L-OFFSX
	inc	_sum3.L-OFFSA
	bra	L7
L2:
	.dquit	"axreg.c~sum3:1"
	.dendfn	"axreg.c:1-1"
	nox
	rts
FL:
_main:
FL:
	.dstart	"axreg.c~main:8-8"
	.dentry	"axreg.c~main:-0.0"
	lda	#4
	nox
	jsr	_sum3
	.dcall	"_main:_sum3"
	cmp	#30
	jbeq	L4
	clrx
	lda	#1
	jbr	L6
L4:
	clrx
	clra
L6:
	.dquit	"axreg.c~main:1"
	.dendfn	"axreg.c:8-8"
	rts
FL:
	xdef	_main
	xdef	_sum3
	xref.b	_sum3.L
	end
