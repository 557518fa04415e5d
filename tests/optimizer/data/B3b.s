; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	bset	0,_a
	bclr	1,_a
	bset	2,_a
	bclr	5,_a
	clra
	rts
FL:
	end
