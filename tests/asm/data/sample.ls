14 Dec 2026 12:00 Sample listing                                  t.s page 1


   3                         ; included definitions
   4       00000000          PORTA:  equ $00
   5       00000004          DDRA:   equ $04
   6                                 xref    ext
   7                                 xdef    start,table
   8       00000002          LED:    equ     PORTA:2
   9                         delay:  macro   \count
  10                                 lda     #\count
  11                         \@1:    deca
  12                                 bne     \@1
  13                                 endm
  14  0000 1400          [5] start:  bset    LED
  15                                 delay   10
  19  0007 ae03          [2]         ldx     #3
  20  0009 d60014        [5]         lda     table,x
  21  000c cd0000        [6]         jsr     ext
  22  000f 0500ee        [5]         brclr   2,PORTA,start
  23  0012 20ec          [3]         bra     start
  24  0014 01020408          table:  dc.b    1,2,4,8
  25  0018 00000000                  dc.w    start,ext
  26  001c 6f6b00            msg:    dc.b    "ok",0
  27                                 switch  .bss
  28  0000                   buf:    ds      4

Symbol table:

.11     00000004    Defined
           17    18
DDRA    00000004    Defined, Not Referenced, Absolute
            5
LED     00000002    Defined, Absolute
            8    14
PORTA   00000000    Defined, Absolute
            4     8    22
buf     00000000    Defined, Not Referenced
           28
ext     00000000    Not Defined, Public
          ***     6    21    25
msg     0000001c    Defined, Not Referenced
           26
start   00000000    Defined, Public
           14     7    22    23    25
table   00000014    Defined, Public
           24     7    20





































