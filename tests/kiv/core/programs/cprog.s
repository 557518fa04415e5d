; cprog.c as the compiler writes it: code with its debug records, and the C debug tables
; of the file and its functions in .debug. The start-up code calls main and then waits.
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_inc:
        .dstart "cprog.c~inc:6-8"
        .dline "cprog.c:7"
        inc _total
        .dline "cprog.c:8"
        .dendfn "cprog.c~inc"
        rts
_main:
        .dstart "cprog.c~main:11-17"
        .dline "cprog.c:12"
        lda #3
        sta _count
L1:
        .dline "cprog.c:14"
        jsr _inc
        .dline "cprog.c:15"
        dec _count
        .dline "cprog.c:16"
        bne L1
        .dline "cprog.c:17"
        .dendfn "cprog.c~main"
        rts

        switch .bsct
_count: ds.b 1
_total: ds.b 1

        switch .debug
        .dfile "cprog.c"
F1:     dc.l Fname, Dinc
Fname:  dc.b "cprog.c",0,$8A
Dinc:   dc.l Dmain, 0, Ninc, 6, 8, $50000000, 0, 0, Xinc
Dmain:  dc.l Dscope, 0, Nmain, 11, 17, $50000000, 0, 0, Xmain
Dscope: dc.l 0, 0, 0, 1, 17, 0, 0, 0, 0
Ninc:   dc.b "inc",0,6
Nmain:  dc.b "main",0,6
Xinc:   dc.l 0, 0
Xmain:  dc.l 0, 0

.vect:  section
        dc.w __stext
        xdef __stext, _main, _inc, _count, _total
