; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	xref	_callee
	.dcall	":_callee"
	.dcall	":_callee"
.const:	section	.text
L5:
	dc.w	2
	dc.l	1
	dc.w	L11
	dc.l	100000
	dc.w	L31
	dc.w	L7
	switch	.text
OFFSA:	set	1
OFFSX:	set	2
_main.LX:	equ	_main.L-OFFSX
_main.LA:	equ	_main.L-OFFSA
	.dcall	"2,0,_main.L"
	xref.b	_main.L
	switch	.text
_main:
FL:
	.dstart	"f.c~main:2-3"
	.dentry	"f.c~main:-0.0"
	.dline	"f.c:2.1-9"
	lda	#low(_callee)
	ldx	#high(_callee)
	sta	_x+1
	stx	_x
	noa
	jsr	_callee
	.dcall	"_main:_callee"
 nop
VL:
	lda	#high(L5)
	sta	c_h
	ldx	#low(L5)
	jmp	c_jltab
L11:
L31:
L7:
	.dquit	"f.c~main:1"
	.dendfn	"f.c:2-2"
	noa
	rts
FL:
	xdef	_main
OFFSA:	set	1
OFFSX:	set	2
_second.LX:	equ	_second.L-OFFSX
_second.LA:	equ	_second.L-OFFSA
	.dcall	"2,0,_second.L"
	xref.b	_second.L
	switch	.text
_second:
FL:
	.dstart	"f.c~second:0-0"
	.dentry	"f.c~second:-0.0"
	.dquit	"f.c~second:1"
	.dendfn	"f.c:0-0"
	noa
	rts
FL:
	xdef	_second
	switch	.bss
_x:
	ds.b	2
	xdef	_x
	xref.b	c_h
	xref	c_jltab
	end
