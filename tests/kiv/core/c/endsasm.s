; endsasm.s: the assembly of ends.c: a routine that doubles its int argument (high byte in X,
; low byte in A), and the routine that points the software interrupt's vector at onswi.
        xdef    _twice,_setvector
        xref    _onswi
        switch  .text
_twice: lsla
        rolx
        rts
_setvector:
        lda     #high(_onswi)
        sta     $3ffc
        lda     #low(_onswi)
        sta     $3ffd
        rts
