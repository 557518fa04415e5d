/* #asm blocks: kept as they stand, ';' comments, macros only with -ad. */
#define VALUE 12
int before;
#asm
  lda #VALUE ; load it
  sta 0x80   ; "quote
#endasm
#endasm
#pragma asm
  rts
#asm
#pragma endasm
after VALUE
#asm
