; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
_f:
FL:
	lda	#1
	sta	_g+1
	clra
	sta	_g
  nop
VL:
  lda #1
VL:
	clra
VL:
	sta %1
VL:
	noa
	rts
FL:
	switch	.bss
_g:
	ds.b	2
	xdef	_f
	xdef	_g
	end
