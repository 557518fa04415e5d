; m2.s: a helper and a run-time routine
        xdef    _helper, c_lmul
        switch  .text
_helper:
        jsr     c_lmul
        rts
c_lmul: rts
