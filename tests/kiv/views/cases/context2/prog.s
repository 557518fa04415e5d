; Two C files as the compiler writes them: cprog.c's main in the main context calls inc of
; xprog.c, whose model code puts it in the second execution context (it gets no frames).
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_inc:
        .dstart "xprog.c~inc:3-6"
        .dline "xprog.c:5"
        inc _total
        .dline "xprog.c:6"
        .dendfn "xprog.c~inc"
        rts
_main:
        .dstart "cprog.c~main:4-11"
        .dline "cprog.c:6"
        lda #3
        sta _count
L1:
        .dline "cprog.c:8"
        jsr _inc
        .dline "cprog.c:9"
        dec _count
        .dline "cprog.c:10"
        bne L1
        .dline "cprog.c:11"
        .dendfn "cprog.c~main"
        rts

        switch .bsct
_count: ds.b 1
_total: ds.b 1

        switch .debug
        .dfile "cprog.c"
F1:     dc.l Fname, Dmain
Fname:  dc.b "cprog.c",0,$8A
Dmain:  dc.l Dscope, 0, Nmain, 4, 11, $50000000, 0, 0, Xmain
Dscope: dc.l 0, 0, 0, 1, 11, 0, 0, 0, 0
Nmain:  dc.b "main",0,6
Xmain:  dc.l 0, 0
        .dfile "xprog.c"
F2:     dc.l Gname, Dinc
Gname:  dc.b "xprog.c",0,$8B
Dinc:   dc.l Gscope, 0, Ninc, 3, 6, $50000000, 0, 0, Xinc
Gscope: dc.l 0, 0, 0, 1, 6, 0, 0, 0, 0
Ninc:   dc.b "inc",0,6
Xinc:   dc.l 0, 0

.vect:  section
        dc.w __stext
        xdef __stext, _main, _inc, _count, _total
