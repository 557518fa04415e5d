; crt0.s: the start-up stub of a program.
;
; Reset enters c_start: the stack is set, the page-zero access routine made ready, main
; called, and main's int result (X high byte, A low byte) stored big-endian in c_exit,
; where kivrun -d c_exit:2 and tests/run-c.sh read it; then SWI ends the run. The reset
; vector at 0x3FFE points at c_start, and so does the SWI vector at 0x3FFC: a run that goes on
; past the end (in the debugger) starts the program afresh instead of running page zero as
; code through an empty vector.
        xdef    c_start,c_exit
        xref    _main,c_hinit

        switch  .bsct
c_exit: ds.b    2               ; main's result

        switch  .text
c_start: rsp
        jsr     c_hinit
        jsr     _main
        stx     c_exit
        sta     c_exit+1
        swi
        bra     c_start

vectors: section abs
        org     $3FFC
        dc.w    c_start         ; SWI
        dc.w    c_start         ; reset
