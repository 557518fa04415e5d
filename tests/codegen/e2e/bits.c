/* _Bool variables: globals packed into the bits of two bytes, read, set, cleared and toggled,
   tested in conditions and in && || !, used as int operands, assigned from ints (any non-zero
   value gives 1, and ~ of a _Bool is true), passed to and returned from functions, and locals. Returns 0, or the number
   of the first check that failed. */
_Bool b0 = 1, b1, b2 = 1, b3, b4, b5 = 1, b6, b7 = 1, b8 = 1, b9;
int i = 256;
long l = 65536L;
unsigned char c = 2;

_Bool invert(_Bool x) { return !x; }
int count(_Bool x, _Bool y, _Bool z) { return x + y + z; }
_Bool nonzero(int v) { return v; }

int main(void) {
  _Bool t = 0, u = 1;
  if (!b0 || b1 || !b2 || b3 || b4 || !b5 || b6 || !b7 || !b8 || b9) return 1;
  b1 = 1; b9 = 1; b0 = 0;
  if (!b1 || !b9 || b0 || !b2 || !b8) return 2;
  b3 = !b3;
  b7 = !b7;
  if (!b3 || b7) return 3;
  b3 ^= 1;
  if (b3) return 4;
  b4 = i;   /* 256: its low byte is 0, still true */
  b6 = l;   /* 65536: its low word is 0 */
  if (!b4 || !b6) return 5;
  b4 = c & 1;
  if (b4) return 6;
  b6 = i - 256;
  if (b6) return 7;
  if (b1 + b2 + b5 + b8 != 4) return 8;
  if ((b1 << 3) + b9 * 5 - b0 != 13) return 9;
  if (b1 && b0) return 10;
  if (!(b1 || b0)) return 11;
  if (!(b2 && b5 && !b0)) return 12;
  if (invert(b0) != 1 || invert(b1) != 0) return 13;
  if (count(b1, b0, b2) != 2) return 14;
  if (nonzero(-5) != 1 || nonzero(0) != 0) return 15;
  t = nonzero(512);
  if (!t || t != 1) return 16;
  u = !u;
  if (u) return 17;
  if (b5 == b0) return 18;
  b5 = b0;
  if (b5 != b0 || b5) return 19;
  /* ~ of a _Bool is never 0, so x = ~x sets x rather than toggling it */
  b5 = ~b5;
  b7 = ~b7;
  if (!b5 || !b7) return 20;
  return b1 - 1 + b2 - 1;
}
