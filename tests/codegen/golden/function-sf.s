; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info	" -a"
	.info	" -bss"
	.info	" -ct"
	.info	" -nsh"
	.info	" -sf"
	.info
	xref	_callee
	.dcall	":_callee"
	.dcall	":_callee"
L5:
	dc.w	2
	dc.l	1
	dc.w	L11
	dc.l	100000
	dc.w	L31
	dc.w	L7
.text:	section	.text,new
_main:
FL:
	lda	#low(_callee)
	ldx	#high(_callee)
	sta	_x+1
	stx	_x
	noa
	jsr	_callee
 nop
	lda	#high(L5)
	sta	c_h
	ldx	#low(L5)
	jmp	c_jltab
L11:
	noa
	rts
L31:
	noa
	rts
L7:
	noa
	rts
FL:
	xdef	_main
.text:	section	.text,new
_second:
FL:
	noa
	rts
FL:
	xdef	_second
	switch	.data
_x:
	ds.b	2
	xdef	_x
	xref.b	c_h
	xref	c_jltab
	end
