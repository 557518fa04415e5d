; 0 F2 00 04 "Z3L"
	nega
; 1 C2 00 06 "Z3 L"
	neg	zp
; 2 82 00 05 "Ma BL;Z3a;Ca L"
	lda	zp
	nega
	sta	zp
; 3 45 00 00 "Z4Y;Z3a; bcs T;F3Y"
	comx
	nega
	bcs	L2
	incx
L2:
; 4 C5 00 02 "Z4 HL;Z3 VL; bcs T;F3 HL"
	com	zp
	neg	zp+1
	bcs	L4
	inc	zp
L4:
; 5 48 00 00 "Klneg"
	jsr	c_lneg
	.dcall	"_f:c_lneg"
; 6 88 00 00 "&L?1Klgneg?Kxlgneg?"
	ldx	#zp
	jsr	c_xlgneg
	.dcall	"_f:c_xlgneg"
; 7 49 00 00 "Kfneg"
	jsr	c_fneg
	.dcall	"_f:c_fneg"
; 8 89 00 00 "&L?1Kfgneg?Kxfgneg?"
	ldx	#zp
	jsr	c_xfgneg
	.dcall	"_f:c_xfgneg"
