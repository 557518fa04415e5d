/* Operands of two classes: the narrower one widened by its own sign before the operation,
   comparisons of mixed classes, byte masks and tests, two calls in one expression, a call in
   an argument list and a long kept across a call. Values worked out on the host with 16-bit
   int arithmetic. Returns 0, or the number of the first check that failed. */
long L; int I; char C; unsigned char UC; unsigned U; unsigned long UL;
unsigned char flags, ma, mb;

long lsubi(long a, int b) { return a - b; }
/* The expected values need plain char to be signed: -3 must add as -3, not 253. */
int iaddc(int a, char b) { return a + b; }
unsigned long ulmuluc(unsigned long a, unsigned char b) { return a * b; }
long laddc(long a, char b) { return a + b; }
unsigned uadduc(unsigned a, unsigned char b) { return a + b; }
/* A negative b widens with ones in the high word, so -2 becomes 0xFFFFFFFE and keeps a's upper
   half; 0x00FF clears it. */
long landi(long a, int b) { return a & b; }
unsigned long ulorui(unsigned long a, unsigned b) { return a | b; }
int lessli(long a, int b) { return a < b; }
/* Here a is converted to unsigned, so -1 becomes 65535 and is not less than 1. */
int lessiu(int a, unsigned b) { return a < b; }
int eqli(long a, int b) { if (a == b) return 1; return 0; }

int triple(int a) { return a * 3; }
int plus10(int a) { return a + 10; }
long next(long a) { return a + 1; }
int add3(int a, int b, int c) { return a + b + c; }

int bit0(void) { if (flags & 1) return 1; return 0; }
int masked(void) { return (ma & mb) == 3; }
unsigned char both(void) { return ma & mb; }
unsigned char either(void) { return ma | mb; }
unsigned char differ(void) { return ma ^ mb; }
unsigned char ub = 200; signed char sb = -3;
long widened(int *vp) { long lv = *vp; return lv; }
long local(void) { int v = -300; int *vp = &v; long lv = *vp; return lv; }
/* Both bytes promote to int, so this compares 200 with -3; as raw bytes it would be 200 against
   253 and come out true. */
int ubless(void) { return ub < sb; }
int sbless(void) { return sb < ub; }
int ubplus(void) { return ub + sb; }

int main(void) {
  long l;
  if (lsubi(100000L, -5) != 100005L) return 1;
  if (lsubi(5L, 7) != -2L) return 2;
  if (lsubi(-70000L, 30000) != -100000L) return 3;
  if (iaddc(1000, -3) != 997) return 4;
  /* The sum -32769 does not fit 16 bits and is expected to wrap to 32767. */
  if (iaddc(-32768, -1) != 32767) return 5;
  if (ulmuluc(70000UL, 200) != 14000000UL) return 6;
  /* Modulo 2^32 the left operand acts as -1, so the product is -255, or 0xFFFFFF01. */
  if (ulmuluc(0xFFFFFFFFUL, 255) != 0xFFFFFF01UL) return 7;
  if (laddc(65535L, -128) != 65407L) return 8;
  if (uadduc(65535u, 1) != 0u) return 9;
  if (uadduc(100u, 200) != 300u) return 10;
  if (landi(0x12345679L, -2) != 0x12345678L) return 11;
  if (landi(0x12345678L, 0x00FF) != 0x78L) return 12;
  if (ulorui(0xAB000000UL, 0x8001u) != 0xAB008001UL) return 13;
  if (lessli(-1L, 0) != 1) return 14;
  if (lessli(70000L, 32767) != 0) return 15;
  if (lessli(-70000L, -32768) != 1) return 16;
  if (lessiu(-1, 1u) != 0) return 17;
  if (eqli(-5L, -5) != 1) return 18;
  /* 65531 and -5 share the low word 0xFFFB; only the high words, 0 and 0xFFFF, tell them apart. */
  if (eqli(65531L, -5) != 0) return 19;

  L = 100000L; I = -5;
  if (L - I != 100005L) return 20;
  if (L == I) return 21;
  if (!(I < L)) return 22;
  I = 1000; C = -3;
  if (I + C != 997) return 23;
  UC = 200; U = 60000u;
  if (U + UC != 60200u) return 24;
  L = 7; I = -2;
  L -= I;
  if (L != 9) return 25;
  I += C;
  if (I != -5) return 26;
  UL = 70000UL;
  UL *= UC;
  if (UL != 14000000UL) return 27;

  /* The first result, 3, must survive the second call, which gives 12. */
  if (triple(1) + plus10(2) != 15) return 28;
  if (triple(plus10(1)) != 33) return 29;
  l = next(5L) + next(7L);
  if (l != 14L) return 30;
  l = next(5L) * 2 + triple(2);
  if (l != 18L) return 31;
  if (add3(triple(1), plus10(2), 3) != 18) return 32;
  if (next(next(-2L)) != 0L) return 33;

  flags = 0x81;
  if (!bit0()) return 34;
  /* Bit 7 stays set while bit 0 is cleared, so testing the whole byte for nonzero would fail here. */
  flags = 0x80;
  if (bit0()) return 35;
  ma = 0x37; mb = 0x0B;
  if (!masked()) return 36;
  ma = 0x3C; mb = 0x0F;
  if (both() != 0x0C) return 37;
  if (either() != 0x3F) return 38;
  if (differ() != 0x33) return 39;
  if (ubless() != 0) return 40;
  if (sbless() != 1) return 41;
  if (ubplus() != 197) return 42;
  I = -2;
  if (widened(&I) != -2L) return 43;
  if (local() != -300L) return 44;
  return 0;
}
