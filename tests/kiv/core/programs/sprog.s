; sprog.c as the compiler writes it under an option table: every derivation list starts with
; the variable's space word, and pointer words are mapped through the table's 16 entries
; (entry 15, bit 0x0001, maps to a far pointer; entry 14, bit 0x0002, to a byte pointer).
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_main:
        .dstart "sprog.c~main:3-5"
        .dline "sprog.c:4"
        lda _v
        .dline "sprog.c:5"
        .dendfn "sprog.c~main"
        rts

        switch .data
_v:     dc.b 7
_fp:    dc.l _v
_bp:    dc.b $80

        switch .debug
        .dfile "sprog.c"
F1:     dc.l Fname, Dmain
Fname:  dc.b "sprog.c",0,$8A
Dmain:  dc.l Dscope, 0, Nmain, 3, 5, $50000000, Rmain, 0, Xnone
Dscope: dc.l 0, 0, 0, 1, 5, 0, 0, Lglob, 0
Rmain:  dc.l 0
Nmain:  dc.b "main",0,6
Xnone:  dc.l 0, 0
Lglob:  dc.l Nv, _v, $09000000, Dv
        dc.l Nfp, _fp, $09000040, Dfp
        dc.l Nbp, _bp, $09000040, Dbp
        dc.l 0, 0, 0, 0
Nv:     dc.b "v",0,6
Nfp:    dc.b "fp",0,6
Nbp:    dc.b "bp",0,6
Dv:     dc.l $0001
Dfp:    dc.l 0, $0001
Dbp:    dc.l 0, $0002
        .dopt "sprog.c", Otab
Otab:   dc.l 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, $1000, $3000

.vect:  section
        dc.w __stext
        xdef __stext, _main
