; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	and	#0
	sta	_b
	lda	_c
	and	#255
	sta	_d
	lda	_e
	and	#12
	and	#10
	sta	_f
	ora	#240
	and	#48
	sta	_g
	lda	_h
	ora	#0
	beq	L1
	eor	#255
	eor	#0
	sta	_i
L1:
	rts
FL:
	end
