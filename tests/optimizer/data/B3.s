; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	bset	0,_a
	bset	1,_a
	bset	2,_a
	bset	3,_a
	bset	4,_a
	bset	5,_a
	bset	6,_a
	bset	7,_a
	rts
FL:
	end
