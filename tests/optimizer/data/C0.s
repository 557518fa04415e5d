; C Compiler for MC68HC05
; Parser
; Generator
	switch	.text
_f:
FL:
	clra
	ora	_a
	sta	_b
	clrx
	stx	_c
	clrx
	txa
	sta	_d
	rts
FL:
	end
