; tprog.c as the compiler writes it: globals of every basic type, an array, pointers of each
; kind, a self-referential list node, a union, an enumeration, bit-fields, a bit variable and
; a function pointer, with the file scope's table; a function with arguments and locals, and a typedef of the node.
;   int add(int a, int b) { int sum; sum = a + b; return sum; }
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_add:
        .dstart "tprog.c~add:20-24"
        .dline "tprog.c:21"
        nop
        .dentry "tprog.c~add"
        .dline "tprog.c:22"
        lda #0
        .dline "tprog.c:23"
        .dendfn "tprog.c~add"
        rts
_main:
        .dstart "tprog.c~main:26-30"
        .dline "tprog.c:28"
        jsr _add
        .dline "tprog.c:29"
        lda _c
        .dline "tprog.c:30"
        .dendfn "tprog.c~main"
        rts

        switch .data
_c:     dc.b $FF
_uc:    dc.b $FF
_s:     dc.w $8000
_us:    dc.w $8000
_i:     dc.w -1
_l:     dc.l 100000
_ul:    dc.l $FFFFFFFF
_f:     dc.b $3F,$C0,0,0
_d:     dc.b $40,$09,$21,$FB,$54,$44,$2D,$18
_arr:   dc.w 1, 2, 3
_str:   dc.w _text
_text:  dc.b "A",9,"B",0
_n1:    dc.w 7, _n2
_n2:    dc.w 8, 0
_un:    dc.l $41424344
_col:   dc.w 1
_bits:  dc.w $00F0
_flag:  dc.b $08
_fp:    dc.w _add
_bp:    dc.b $80
_farp:  dc.l _c
_name:  dc.b "hi",0,0,0,0,0,0

        switch .debug
        .dfile "tprog.c"
F1:     dc.l Fname, Dadd
Fname:  dc.b "tprog.c",0,$8A
Dadd:   dc.l Dmain, 0, Nadd, 20, 24, $18000000, 0, Ladd, Xnone
Dmain:  dc.l Dscope, 0, Nmain, 26, 30, $50000000, 0, 0, Xnone
Dscope: dc.l 0, 0, 0, 1, 30, 0, 0, Lglob, 0
Nadd:   dc.b "add",0,6
Nmain:  dc.b "main",0,6
Xnone:  dc.l 0, 0
; add's table: b before a, sum before them, so that the reader must sort
Ladd:   dc.l Nsum, 1, $18000000, 0
        dc.l Nb, 2, $18000000, 0
        dc.l Na, 0, $18000000, 0
        dc.l 0, 0, 0, 0
Nsum:   dc.b "sum",0,3
Na:     dc.b "a",0,2
Nb:     dc.b "b",0,2
; the file scope's variables (class 6, extern)
Lglob:  dc.l Nc, _c, $09000000, 0
        dc.l Nuc, _uc, $0A000000, 0
        dc.l Ns, _s, $10000000, 0
        dc.l Nus, _us, $11000000, 0
        dc.l Ni, _i, $18000000, 0
        dc.l Nl, _l, $20000000, 0
        dc.l Nul, _ul, $21000000, 0
        dc.l Nf, _f, $28000000, 0
        dc.l Nd, _d, $29000000, 0
        dc.l Narr, _arr, $180000C0, Darr
        dc.l Nstr, _str, $09000040, Dnear
        dc.l Nn1, _n1, $48000000, Dnode
        dc.l Nn2, _n2, $48000000, Dnode
        dc.l Nun, _un, $49000000, Dunion
        dc.l Ncol, _col, $4A000000, Dcolor
        dc.l Nbits, _bits, $48000000, Dbits
        dc.l Nflag, _flag, $01000000, Dbit3
        dc.l Nfp, _fp, $50000060, Dnear
        dc.l Nbp, _bp, $09000040, Dbyte
        dc.l Nfarp, _farp, $09000040, Dfar
        dc.l Nname, _name, $090000C0, Dname
        dc.l NNode, 0, $48000000, Dnode
        dc.l 0, 0, 0, 0
Nc:     dc.b "c",0,6
Nuc:    dc.b "uc",0,6
Ns:     dc.b "s",0,6
Nus:    dc.b "us",0,6
Ni:     dc.b "i",0,6
Nl:     dc.b "l",0,6
Nul:    dc.b "ul",0,6
Nf:     dc.b "f",0,6
Nd:     dc.b "d",0,6
Narr:   dc.b "arr",0,6
Nstr:   dc.b "str",0,6
Nn1:    dc.b "n1",0,6
Nn2:    dc.b "n2",0,6
Nun:    dc.b "un",0,6
Ncol:   dc.b "col",0,6
Nbits:  dc.b "bits",0,6
Nflag:  dc.b "flag",0,6
Nfp:    dc.b "fp",0,6
Nbp:    dc.b "bp",0,6
Nfarp:  dc.b "farp",0,6
Nname:  dc.b "name",0,6
NNode:  dc.b "Node",0,17
Darr:   dc.l 3
Dname:  dc.l 8
Dnear:  dc.l 0
Dbyte:  dc.l $1000
Dfar:   dc.l $3000
Dbit3:  dc.l $0300
Dnode:  dc.l Dnode2
Dbits:  dc.l Sbits
Dunion: dc.l Sunion
Dcolor: dc.l Scolor
; struct node { int val; struct node *next; }
Dnode2: dc.l Tnode
        dc.l Mval, 0, $18000000, 0
        dc.l Mnext, 2, $48000040, Dnextd
        dc.l 0, 4
Dnextd: dc.l 0, Dnode2
Tnode:  dc.b "node",0
Mval:   dc.b "val",0,11
Mnext:  dc.b "next",0,11
; struct bits { int low:4; int mid:3; }  (mid at bit 4)
Sbits:  dc.l Tbits
        dc.l Mlow, 0, $19000000, Dlow
        dc.l Mmid, 0, $19000000, Dmid
        dc.l 0, 2
Dlow:   dc.l $0004
Dmid:   dc.l $0403
Tbits:  dc.b "bits",0
Mlow:   dc.b "low",0,11
Mmid:   dc.b "mid",0,11
; union word { long all; char first; }
Sunion: dc.l Tunion
        dc.l Mall, 0, $20000000, 0
        dc.l Mfirst, 0, $09000000, 0
        dc.l 0, 4
Tunion: dc.b "word",0
Mall:   dc.b "all",0,11
Mfirst: dc.b "first",0,11
; enum color { red, green, blue }
Scolor: dc.l Tcolor
        dc.l Mred, 0, $4D000000, 0
        dc.l Mgreen, 1, $4D000000, 0
        dc.l Mblue, 2, $4D000000, 0
        dc.l 0, 2
Tcolor: dc.b "color",0
Mred:   dc.b "red",0,12
Mgreen: dc.b "green",0,12
Mblue:  dc.b "blue",0,12

.vect:  section
        dc.w __stext
        xdef __stext, _main, _add
