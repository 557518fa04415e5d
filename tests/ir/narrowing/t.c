/* Narrowed reads: the low byte of a long lies at offset 3 and of an int at offset 1; '>> 24'
   of a long reads the byte at offset 0 and '>> 8' of an int the byte at offset 0. A volatile
   object is always read whole. */
long l;
int i;
volatile long port;
unsigned char c;
void narrow(void) {
  c = (unsigned char)l;
  c = (unsigned char)i;
  c = (unsigned char)(l >> 24);
  c = (unsigned char)(i >> 8);
  c = (unsigned char)port;
  c = (unsigned char)(port >> 24);
  i = (int)l;
}

/* Operators computed in the width their result is needed in: a byte sum, product and
   quotient of bytes; an int quotient of mixed signedness stays an int; a sum shifted right
   needs its carry; the low bytes of longs and shifted longs without a cast. */
unsigned char a, b;
signed char sc;
unsigned u;
void operators(void) {
  c = a + b;
  c = a * b;
  c = a / b;
  c = a % 7;
  i = u / i;
  c = (a + b) >> 1;
  sc = l;
  sc = l >> 8;
  c = l >> 16;
  sc = l >> 24;
  c = i >> 8;
  i = l >> 8;
  c = -a;
  c = ~a;
  c = a << 2;
  c = (a & 15) | (b & 240);
  c = i & 15;
  c = a < b;
}

/* A long masked and compared within one byte reads that byte; within two adjacent bytes,
   that word; anything wider is left alone. */
unsigned long ul;
int masks(void) {
  if ((l & 0x0F00) == 0x0300) return 1;
  if ((ul & 0x00FF0000UL) != 0) return 2;
  if ((l & 0x00FFFF00L) == 0x1200) return 3;
  if ((l & 0xFF0000FFL) == 0) return 4;
  return 0;
}

/* Bit-fields read from the smallest unit that holds them: a field within the low byte of a
   16-bit unit at offset 1, one within its high byte at offset 0, one across both stays; a
   volatile object keeps its unit. */
struct bits {
  unsigned lo : 3;
  unsigned pad : 7;
  unsigned hi : 3;
  unsigned top : 3;
} f;
volatile struct bits vf;
int fields(void) {
  f.top = 5;
  if (f.lo == 5) return 1;
  if (f.hi == 2) return 2;
  if (f.pad == 9) return 3;
  if (vf.hi == 2) return 4;
  return 0;
}

/* strlen of a literal is its length up to the first zero byte, for a strlen declared inline
   without a body (a builtin). A byte argument is computed in bytes. */
@inline unsigned strlen(const char *s);
void take(unsigned char v);
void calls(void) {
  u = strlen("abc");
  u = strlen("ab\0c");
  take(a + b);
}
