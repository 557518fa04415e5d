; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	ora	#240
	and	#48
	sta	_b
	lda	_c
	ora	#3
	and	#60
	sta	_d
	lda	_e
	ora	#4
	and	#7
	sta	_f
	lda	_g
	ora	#1
	ora	#2
	sta	_h
	rts
FL:
	end
