/* #asm text outside functions, with its position; a line above 32767 is written as 32767. */
#asm
  nop
  lda #1
#endasm
#line 40000
#asm
  rts
#endasm
char taken;
