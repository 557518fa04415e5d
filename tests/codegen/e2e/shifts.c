/* Shifts by constants and by variables of char, int and long, signed and unsigned; division
   and remainder with negative operands. Values worked out on the host with 16-bit int
   arithmetic. Returns 0, or the number of the first check that failed. */
int shli(int a, int n) { return a << n; }
int shri(int a, int n) { return a >> n; }
unsigned shru(unsigned a, int n) { return a >> n; }
long shll(long a, int n) { return a << n; }
long shrl(long a, int n) { return a >> n; }
unsigned long shrul(unsigned long a, int n) { return a >> n; }
unsigned char shlc(unsigned char a, unsigned char n) { return a << n; }
int divi(int a, int b) { return a / b; }
int modi(int a, int b) { return a % b; }
unsigned divu(unsigned a, unsigned b) { return a / b; }
long modl(long a, long b) { return a % b; }
int main(void) {
  int i = -1000;
  unsigned u = 0xF00Fu;
  long l = -100000L;
  unsigned char c = 0x81;
  if ((i << 3) != -8000) return 1;
  if ((i >> 3) != -125) return 2;
  if ((u >> 4) != 0x0F00u) return 3;
  if ((u << 8) != 0x0F00u) return 4;
  if ((u >> 12) != 0xFu) return 5;
  if ((l << 1) != -200000L) return 6;
  if ((l >> 4) != -6250L) return 7;
  if ((c >> 7) != 1) return 8;
  if ((unsigned char)(c << 1) != 2) return 9;
  if (shli(1, 15) != -32768) return 10;
  if (shri(-32768, 15) != -1) return 11;
  if (shru(0x8000u, 15) != 1u) return 12;
  if (shll(1L, 31) != (long)0x80000000UL) return 13;
  if (shrl(-2L, 1) != -1L) return 14;
  if (shrul(0x80000000UL, 31) != 1UL) return 15;
  if (shlc(3, 6) != 0xC0) return 16;
  if (shri(-7, 0) != -7) return 17;
  if (divi(-7, 2) != -3) return 18;
  if (modi(-7, 2) != -1) return 19;
  if (divi(7, -2) != -3) return 20;
  if (modi(7, -2) != 1) return 21;
  if (divu(65535u, 10u) != 6553u) return 22;
  if (modl(-100001L, 10L) != -1L) return 23;
  if (i / 8 != -125) return 24;
  if (i % 7 != -6) return 25;
  if (u / 16 != 0x0F00u) return 26;
  if (u % 16 != 15u) return 27;
  return 0;
}
