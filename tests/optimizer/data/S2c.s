; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	lda	#3
	sta	_f.L-5
	lda	#9
	sta	_f.L-6
	lda	_f.L
	cmp	#2
	blo	L3
	clra
	rts
L3:
	lda	_f.L
	add	_f.L-5
	sta	_f.L
	lda	#1
	rts
FL:
	end
