   1                     ; Bit sections: the location counts bits, so a label there is byte x 8 + bit. dc.b sets one
   2                     ; bit (any non-zero value), ds.b reserves clear bits; nine bits fill a byte and one of the next.
   3                             xdef    b0,b8,clear
   4                             xref.b  port
   5                     .flags: section .bsct,bit
   6  0000 01            b0:     dc.b    1
   7  0001 00            b1:     dc.b    0
   8  0002 05            b2:     dc.b    5
   9  0003               b3:     ds.b    4
  10  0007 01            b7:     dc.b    1
  11  0008 01            b8:     dc.b    1
  12                     .spare: section .ubsct,bit
  13  0000               clear:  ds.b    11
  14                             switch  .text
  15  0000 1001          main:   bset    b8
  16  0002 1500                  bclr    b2
  17  0004 0e00f9                brset   b7,main
  18  0007 0100f6                brclr   clear,main
  19  000a 1600                  bset    3,port
  20  000c 81                    rts
  21                             switch  .data
  22  0000 000000000000  table:  dc.l    b0,b8,clear
  23  000c 0007                  dc.w    b7
