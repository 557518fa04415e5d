; cprog.c's main in the main context calling inc, which stands in xinc.c, a file of the second
; context (model code $8B): inc gets no frame, and stepping into it leaves main's frame on the
; line of the call.
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_inc:
        .dstart "xinc.c~inc:3-5"
        .dline "xinc.c:4"
        inc _total
        .dline "xinc.c:5"
        .dendfn "xinc.c~inc"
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
F1:     dc.l Fname, Dmain
Fname:  dc.b "cprog.c",0,$8A
Dmain:  dc.l Dscope, 0, Nmain, 11, 17, $50000000, 0, 0, Xmain
Dscope: dc.l 0, 0, 0, 1, 17, 0, 0, 0, 0
Nmain:  dc.b "main",0,6
Xmain:  dc.l 0, 0
        .dfile "xinc.c"
F2:     dc.l Gname, Dinc
Gname:  dc.b "xinc.c",0,$8B
Dinc:   dc.l Gscope, 0, Ninc, 3, 5, $50000000, 0, 0, Xinc
Gscope: dc.l 0, 0, 0, 1, 5, 0, 0, 0, 0
Ninc:   dc.b "inc",0,6
Xinc:   dc.l 0, 0

.vect:  section
        dc.w __stext
        xdef __stext, _main, _inc, _count, _total
