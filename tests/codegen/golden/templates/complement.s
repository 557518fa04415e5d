; 0 8F 00 00 " brset BL,T; bset L; bra $$;T: bclr L"
	brset	lbit,L2
	bset	lbit
	bra	L4
L2:
	bclr	lbit
L4:
; 1 8D 00 80 selector 7
; 2 ED 00 80 selector 7
; 3 84 00 80 selector 7
; 4 F2 00 04 "Z4L"
	coma
; 5 C2 00 06 "Z4 L"
	com	zp
; 6 45 00 04 "Z4a;Z4Y"
	coma
	comx
; 7 C5 00 02 "Z4 VL;Z4 HL"
	com	zp+1
	com	zp
; 8 48 00 00 "Z4 L;Z4 VL;Z4 UL;Z4 UVL"
	com	c_lreg
	com	c_lreg+1
	com	c_lreg+2
	com	c_lreg+3
; 9 C8 00 02 "Z4 L;Z4 VL;Z4 UL;Z4 UVL"
	com	zp
	com	zp+1
	com	zp+2
	com	zp+3
