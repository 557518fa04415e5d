; Bit sections: the location counts bits, so a label there is byte x 8 + bit. dc.b sets one
; bit (any non-zero value), ds.b reserves clear bits; nine bits fill a byte and one of the next.
        xdef    b0,b8,clear
        xref.b  port
.flags: section .bsct,bit
b0:     dc.b    1
b1:     dc.b    0
b2:     dc.b    5
b3:     ds.b    4
b7:     dc.b    1
b8:     dc.b    1
.spare: section .ubsct,bit
clear:  ds.b    11
        switch  .text
main:   bset    b8
        bclr    b2
        brset   b7,main
        brclr   clear,main
        bset    3,port
        rts
        switch  .data
table:  dc.l    b0,b8,clear
        dc.w    b7
