; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.sfile	"t.c",3
  nop
	.sfile	"t.c",4
  lda #1
	.sfile	"t.c",32767
  rts
	switch	.text
	.sfile	"",0
	switch	.bss
_taken:
	ds.b	1
	xdef	_taken
	end
