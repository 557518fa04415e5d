; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"0,4,_add.L"
	xref.b	_add.L
	switch	.text
_add:
FL:
	sta	_add.L+1
	stx	_add.L
	lda	_add.L+1
	ldx	_add.L
	add	_add.L+3
	sta	c_reg+1
	txa
	adc	_add.L+2
	tax
	lda	c_reg+1
	rts
FL:
	.dcall	"0,4,_old.L"
	xref.b	_old.L
	switch	.text
_old:
FL:
	sta	_old.L+1
	stx	_old.L
	lda	_old.L+1
	ldx	_old.L
	rts
FL:
	switch	.bss
_after:
	ds.b	2
	xdef	_after
	xdef	_old
	xdef	_add
	xref.b	c_reg
	end
