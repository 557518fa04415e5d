; eprog.c as the compiler writes it, where main's end record shares its address with a debug
; table record of the file (a .dtable's location is an offset in .debug, here padded to equal
; the address of main's return): the record is no code, and main's end is where its frame goes.
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_inc:
        .dstart "eprog.c~inc:3-5"
        .dline "eprog.c:4"
        inc _total
        .dline "eprog.c:5"
        .dendfn "eprog.c~inc"
        rts
_main:
        .dstart "eprog.c~main:7-10"
        .dline "eprog.c:8"
        jsr _inc
        .dline "eprog.c:9"
        jsr _inc
        .dline "eprog.c:10"
        .dendfn "eprog.c~main"
        rts

        switch .bsct
_total: ds.b 1

        switch .debug
        .dfile "eprog.c"
F1:     dc.l Fname, Dinc
Fname:  dc.b "eprog.c",0,$8A
Dinc:   dc.l Dmain, 0, Ninc, 3, 5, $50000000, 0, 0, Xinc
Dmain:  dc.l Dscope, 0, Nmain, 7, 10, $50000000, 0, 0, Xmain
Dscope: dc.l 0, 0, 0, 1, 10, 0, 0, 0, 0
Ninc:   dc.b "inc",0,6
Nmain:  dc.b "main",0,6
Xinc:   dc.l 0, 0
Xmain:  dc.l 0, 0
        ds.b    116             ; to the address of main's return
        .dtable "eprog.c~main"
        dc.l    0

.vect:  section
        dc.w __stext
        xdef __stext, _main, _inc, _total
