; mixasm.s: the assembly of mixed.c: a routine that does nothing, one that raises a software
; interrupt, the handler of that interrupt (it counts them in swis), and the routine that
; points the interrupt's vector at the handler.
        xdef    _donop,_trap,_setvector
        xref    _swis
        switch  .text
_donop: nop
        rts
_trap:  swi
        rts
onswi:  lda     _swis+1
        add     #1
        sta     _swis+1
        rti
_setvector:
        lda     #high(onswi)
        sta     $3ffc
        lda     #low(onswi)
        sta     $3ffd
        rts
