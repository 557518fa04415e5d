; loop.c as the compiler writes it: code with its debug records, and the C debug tables of
; the file and its functions. About 13 million instructions from main to the endless loop.
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_tick:
        .dstart "loop.c~tick:6-8"
        .dline "loop.c:7"
        inc _total
        .dendfn "loop.c~tick"
        rts
_main:
        .dstart "loop.c~main:11-24"
        .dline "loop.c:12"
        lda #40
        sta _i
L1:
        .dline "loop.c:14"
        clr _j
L2:
        .dline "loop.c:16"
        clr _k
L3:
        .dline "loop.c:18"
        jsr _tick
        .dline "loop.c:19"
        dec _k
        bne L3
        .dline "loop.c:20"
        dec _j
        bne L2
        .dline "loop.c:21"
        dec _i
        bne L1
L4:
        .dline "loop.c:23"
        bra L4
        .dline "loop.c:24"
        .dendfn "loop.c~main"
        rts

        switch .bsct
_total: ds.b 1
_i:     ds.b 1
_j:     ds.b 1
_k:     ds.b 1

        switch .debug
        .dfile "loop.c"
F1:     dc.l Fname, Dtick
Fname:  dc.b "loop.c",0,$8A
Dtick:  dc.l Dmain, 0, Ntick, 6, 8, $58000000, 0, 0, Xtick
Dmain:  dc.l Dscope, 0, Nmain, 11, 24, $58000000, 0, 0, Xmain
Dscope: dc.l 0, 0, 0, 1, 24, 0, 0, 0, 0
Ntick:  dc.b "tick",0,2
Nmain:  dc.b "main",0,2
Xtick:  dc.l 0, 0
Xmain:  dc.l 0, 0

.vect:  section
        dc.w __stext
        xdef __stext, _main, _tick, _total, _i, _j, _k
