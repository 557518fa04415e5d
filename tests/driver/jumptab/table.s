;	JUMP TABLE FOR 68HC05
;	Copyright Norvel Software 2010
;
R_main:
	jmp	_main
Rc_lmul:
	jmp	c_lmul
R_g:
	jmp	_g
R_f:
	jmp	_f
;
	xdef	R_main
	xref	_main	; 3
	xdef	Rc_lmul
	xref	c_lmul	; 2
	xdef	R_g
	xref	_g	; 1
	xdef	R_f
	xref	_f	; 1
	end
