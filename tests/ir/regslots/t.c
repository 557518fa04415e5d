/* Register slots: byte-sized register locals take the two slots in declaration order, a third
   one and a register int live in the frame, an unused one takes nothing; sibling blocks take
   the same slots again, an inner block the slots its outer block left. */
unsigned char tab[4];
char @tiny *where;
enum colour { red, green };
int locals(void) {
  register unsigned char i, j;
  register char third;
  register int wide;
  register unsigned char idle;
  wide = 0;
  third = 1;
  for (i = 0; i < 4; i++)
    for (j = 0; j < i; j++) wide += tab[j] + third;
  return wide;
}
int blocks(void) {
  int r;
  r = 0;
  { register unsigned char a; a = tab[1]; r += a; }
  { register char @tiny *p; p = where; r += *p;
    { register enum colour c; register unsigned char k; c = green; k = tab[c]; r += k; } }
  return r;
}
/* A register parameter is copied into its slot at the entry, the first one before the others;
   one that is not used, or not a byte, stays a plain parameter. */
unsigned char params(register unsigned char a, register int b, register unsigned char c,
                     register unsigned char unused) {
  return a + c + (unsigned char)b;
}
unsigned char second(unsigned char n, register unsigned char k) {
  return n + k;
}
/* A register parameter leaves the slots to locals of inner blocks used more than it. */
unsigned char yields(register unsigned char v) {
  unsigned char s;
  s = v;
  {
    unsigned char x, y;
    for (x = 0; x < 5; x++)
      for (y = 0; y < 5; y++) s += x * y;
  }
  return s;
}
