/* _asm with arguments: %1 and %2 name the operands, %% is a percent sign (here the assembler's
   binary prefix); an indented #asm line stays an instruction, not a label. */
unsigned char g, h, k;
unsigned char copy(unsigned char v) {
  g = v;
  _asm("lda %1", g);
  _asm("sta %1", h);
  return h;
}
void setg(unsigned char v) { g = v; }
int main(void) {
  if (copy(5) != 5) return 1;
  if (h != 5) return 2;
  _asm("lda #%%110\n\tsta %1", k);
  if (k != 6) return 3;
  setg(9);
  _asm("lda %1\n\tsta %2", g, k);
  if (k != 9) return 4;
#asm
    lda #7
    sta _k
#endasm
  if (k != 7) return 5;
  return 0;
}
