; qprog.c as the compiler writes it: calls and returns of every shape that run control meets,
; for the test that a run that only goes on keeps the same frames, counts and timing as one
; that takes every turn in full.
;   leaf: its locals record with its start, its end alone, and a CLI that lets a pending
;   interrupt in; mid: two calls of leaf; rec: a recursion three deep; inc: its end with a
;   line; late: a CLI right before its return; main: a call of late, the calls in a loop,
;   then waits.
        switch .text
__stext:
        rsp
        jsr _main
idle:   bra idle
_leaf:
        .dstart "qprog.c~leaf:3-5"
        .dentry "qprog.c~leaf"
        .dline "qprog.c:4"
        inc _total
        cli
        nop
        .dendfn "qprog.c~leaf"
        rts
_mid:
        .dstart "qprog.c~mid:7-11"
        .dline "qprog.c:8"
        jsr _leaf
        .dline "qprog.c:9"
        lda _total
        .dline "qprog.c:10"
        jsr _leaf
        .dendfn "qprog.c~mid"
        rts
_rec:
        .dstart "qprog.c~rec:13-17"
        .dline "qprog.c:14"
        lda _depth
        beq R1
        .dline "qprog.c:15"
        dec _depth
        jsr _rec
R1:
        .dendfn "qprog.c~rec"
        rts
_inc:
        .dstart "qprog.c~inc:19-21"
        .dline "qprog.c:20"
        inc _total
        .dline "qprog.c:21"
        .dendfn "qprog.c~inc"
        rts
_late:
        .dstart "qprog.c~late:35-37"
        .dline "qprog.c:36"
        cli
        .dendfn "qprog.c~late"
        rts
_main:
        .dstart "qprog.c~main:23-33"
        .dline "qprog.c:24"
        lda #4
        sta _count
        .dline "qprog.c:25"
        jsr _late
L1:
        .dline "qprog.c:26"
        jsr _mid
        .dline "qprog.c:27"
        lda #3
        sta _depth
        jsr _rec
        .dline "qprog.c:28"
        jsr _inc
        .dline "qprog.c:29"
        dec _count
        bne L1
L2:
        .dline "qprog.c:31"
        bra L2
        .dline "qprog.c:33"
        .dendfn "qprog.c~main"
        rts

        switch .bsct
_count: ds.b 1
_depth: ds.b 1
_total: ds.b 1

        switch .debug
        .dfile "qprog.c"
F1:     dc.l Fname, Dleaf
Fname:  dc.b "qprog.c",0,$8A
Dleaf:  dc.l Dmid, 0, Nleaf, 3, 5, $50000000, 0, 0, Xnone
Dmid:   dc.l Drec, 0, Nmid, 7, 11, $50000000, 0, 0, Xnone
Drec:   dc.l Dinc, 0, Nrec, 13, 17, $50000000, 0, 0, Xnone
Dinc:   dc.l Dlate, 0, Ninc, 19, 21, $50000000, 0, 0, Xnone
Dlate:  dc.l Dmain, 0, Nlate, 35, 37, $50000000, 0, 0, Xnone
Dmain:  dc.l Dscope, 0, Nmain, 23, 33, $50000000, 0, 0, Xnone
Dscope: dc.l 0, 0, 0, 1, 33, 0, 0, 0, 0
Nleaf:  dc.b "leaf",0,6
Nmid:   dc.b "mid",0,6
Nrec:   dc.b "rec",0,6
Ninc:   dc.b "inc",0,6
Nlate:  dc.b "late",0,6
Nmain:  dc.b "main",0,6
Xnone:  dc.l 0, 0

.vect:  section
        dc.w __stext
        xdef __stext, _main, _leaf, _mid, _rec, _inc, _late, _count, _depth, _total
