/* #asm lines and _asm calls inside a function body, with their -l ranges. */
int g;
void f(void) {
  g = 1;
#asm
  nop
  lda #1
#endasm
  _asm("clra");
  _asm("sta %%1", g);
}
