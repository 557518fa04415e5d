; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	_a
	and	#15
	lsla
	lsla
	sta	_b
	lda	_c
	lsra
	lsra
	lsra
	and	#3
	lsla
	sta	_d
	clra
	rts
FL:
	end
