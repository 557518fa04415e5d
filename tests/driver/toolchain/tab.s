;	JUMP TABLE FOR 68HC05
;	Copyright Norvel Software 2010
;
R_helper:
	jmp	_helper
Rc_lmul:
	jmp	c_lmul
R_main:
	jmp	_main
;
	xdef	R_helper
	xref	_helper	; 2
	xdef	Rc_lmul
	xref	c_lmul	; 2
	xdef	R_main
	xref	_main	; 1
	end
