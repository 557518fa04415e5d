== status 1
== out
/* #asm blocks: kept as they stand, ';' comments, macros only with -ad. */
int before;
#asm
  lda #VALUE ; load it
  sta 0x80   ; "quote
#endasm
#asm
  rts
#endasm
after 12
#asm
#endasm
== err
#error cp05 t.c:8 bad #endasm directive
#error cp05 t.c:11 bad #asm directive
#error cp05 t.c:14 missing #endasm directive
