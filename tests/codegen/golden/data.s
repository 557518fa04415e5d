; C Compiler for MC68HC05 (Norvel Software)
; Parser V4.8.34 - 27 Apr 2010
; Generator V4.3.2 - 29 Apr 2010
	include	"macro.h05"
	.info	"cp05 V4.8.34:"
	.info	" -f"
	.info	" -d X=1;$<y>"
	.info
	.info	"cg05 V4.3.2:"
	.info
	switch	.data
_controls:
	dc.b	"semi;colon$dollar<"
	dc.b	"less>more/slash`ti"
	dc.b	"ck{~%p",0
	xdef	_controls
_runs:
	dc.b	"0123456789abcdefgh"
	dc.b	"XY",1
	dc.b	2,3,4,5,6,7
	dc.b	8
	dc.b	"A",10,0
_full:
	dc.b	"abcdefghijklmnopqr"
	dc.b	"stuvwxyzabcdefghij"
	dc.b	"klmnopqrstuvwxyzab"
	dc.b	"cdefghijklmnopqrst"
	dc.b	"uvwxyzabcdefghijkl"
	dc.b	"mnopqrstuvwxyzabcd"
	dc.b	"efghijklmnopqrstuv"
	dc.b	"wxyzabcdefghijklmn"
	dc.b	"opqrstuvwxyzabcdef"
	dc.b	"ghijklmnopqrstuvwx"
	dc.b	"yzabcdefghijklmnop"
	dc.b	"qrstuvwxyzabcdefgh"
	dc.b	"ijklmnopqrstuvwxyz"
	dc.b	"abcdefghijklmnopqr"
	dc.b	"stu"
	dc.b	0
_longer:
	dc.b	"abcdefghijklmnopqr"
	dc.b	"stuvwxyzabcdefghij"
	dc.b	"klmnopqrstuvwxyzab"
	dc.b	"cdefghijklmnopqrst"
	dc.b	"uvwxyzabcdefghijkl"
	dc.b	"mnopqrstuvwxyzabcd"
	dc.b	"efghijklmnopqrstuv"
	dc.b	"wxyzabcdefghijklmn"
	dc.b	"opqrstuvwxyzabcdef"
	dc.b	"ghijklmnopqrstuvwx"
	dc.b	"yzabcdefghijklmnop"
	dc.b	"qrstuvwxyzabcdefgh"
	dc.b	"ijklmnopqrstuvwxyz"
	dc.b	"abcdefghijklmnopqr"
	dc.b	"stu"
	dc.b	"z",0
_ints:
	dc.b	255
	dc.w	-2
	dc.l	100000
_reals:
	dc.w	16320,0
	dc.w	-32768,0
	dc.w	16376,0
	dc.w	0,0
_gap:
	ds.b	2
	dc.b	7
	switch	.bss
_plain:
	ds.b	5
	switch	.ubsct
_zp:
	ds.b	3
	bsct
_zpinit:
	dc.b	1
.const:	section	.text
_table:
	.dcall	"_table.T:_f"
	dc.w	_f
	dc.w	_controls+2
	dc.b	_zpinit+1
	dc.w	1234
	switch	.data
_farptrs:
	dc.w	page(_controls+4),_controls+4
	dc.w	page(_controls-4),_controls-4
	dc.w	page(_controls),_controls
	dc.l	70000
.bit:	section	.bsct,bit
_flagbit:
	ds.b	1
_alias:	equ	2:1
	xdef	_alias
_port:	equ	3
	xdef	_port
	switch	.const
L11:
	dc.l	5
L01:
	dc.b	0
	xref	_ext
	xref.b	_zpext
	xbit.b	_bitext
	xref	_g
	xref	_f
.vars:	section	.bss
_invars:
	ds.b	2
	.sfile	"t.c",3
 nop
	.sfile	"t.c",40
 nop ; two
	switch	.vars
	.sfile	"",0
	switch	.data
_afterasm:
	dc.b	2
	xdef	_table
	switch	.debug
L51:
	.dstring	"~x;int"
	.dtable	"t.c~controls"
	.dfile	"t.c"
	dc.l	_controls
	dc.w	-16384,0
	dc.w	0,0
	end
