; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info
	.info	"cg05 V4.3.2:"
	.info
	.dcall	"2,0,_ranges.L"
	xref.b	_ranges.L
	switch	.text
_ranges:
FL:
 lda #1
VL:
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
VL:
	clr	_ranges.L-2
		clr	_ranges.L-1
L7:
	lda	#128
	sta	c_reg
	lda	_ranges.L-1
	sub	#8
	lda	_ranges.L-2
	eor	#128
	sbc	c_reg
	blo	L3
L31:
	lda	_ranges.L-1
	sub	#1
	sta	_ranges.L-1
	bcc	L6
	dec	_ranges.L-2
L6:
	tst	_ranges.L-1
	bne	L01
	tst	_ranges.L-2
L01:
	bne	L31
	noa
	rts
L3:
	lda	_ranges.L-1
	add	#2
	sta	_ranges.L-1
	bcc	L2
	inc	_ranges.L-2
L2:
	inc	_ranges.L-1
	bne	L4
	inc	_ranges.L-2
L4:
	bra	L7
FL:
	xref.b	c_reg
	end
