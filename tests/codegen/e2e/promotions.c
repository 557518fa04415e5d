/* Operands promoted as C promotes them, from programs the random-expression test found:
   ~ of a byte widened before the complement, int against unsigned compared unsigned in
   jumps, equality of two classes made as a relation's, ~ of a long cut to a byte, a byte
   stored into a word extended by its sign, &, | and ^ of a signed byte and a constant,
   a long shifted or decremented in place as a value. */
unsigned char uc = 255;
char c = 1;
int i = -1, big = 128;
unsigned u = 0, one = 1;
long l = 1, big2 = 2147483647L;
unsigned long ul = 1, sixteen = 16;
char minus = -1;
int main(void) {
  int t;
  t = ~uc; if (t != -256) return 1;
  if (~c != -2) return 2;
  if ((i <= u) != 0) return 3;
  if (i <= u) return 4;
  if ((big == one) != 0) return 5;
  if ((l == ul) != 1) return 6;
  t = -uc; if (t != -255) return 7;
  if ((unsigned char)~sixteen != 239) return 8;
  if ((u = minus) != 65535u) return 9;
  if ((u = c) != 1u) return 10;
  t = minus & 31; if (t != 31) return 11;
  if ((minus & 15) != 15) return 12;
  t = minus ^ 3; if (t != -4) return 13;
  t = c | 0x80; if (t != 129) return 14;
  if ((big2 >>= 19) != 4095L) return 15;
  if (--big2 != 4094L) return 16;
  if ((big2 -= 1) != 4093L) return 17;
  return 0;
}
