        title "Sample listing"
        include "inc.s"
        xref    ext
        xdef    start,table
LED:    equ     PORTA:2
delay:  macro   \count
        lda     #\count
\@1:    deca
        bne     \@1
        endm
start:  bset    LED
        delay   10
        ldx     #3
        lda     table,x
        jsr     ext
        brclr   2,PORTA,start
        bra     start
table:  dc.b    1,2,4,8
        dc.w    start,ext
msg:    dc.b    "ok",0
        switch  .bss
buf:    ds      4
