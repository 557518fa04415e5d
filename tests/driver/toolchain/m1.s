; m1.s: the main module calls into m2
        xref    _helper, c_lmul
        xdef    _main
        switch  .text
_main:  jsr     _helper
        jsr     c_lmul
        jsr     _helper
        jmp     _main
