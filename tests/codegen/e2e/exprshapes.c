/* Expression shapes the random-expression test found: a result that folding decides without
   its variable operand keeps its operator's type (0u % a is an unsigned 0, so ~ of it is
   65535u), and a shift count or other byte held in A survives a long operand computed by
   run-time routines after it, a long assigned through a pointer or stored from the long
   register is the assignment's value, 0u - c is unsigned, a signed byte widened is ordered
   unsigned against a constant as the wide value it is, ~ of a signed byte is made by the byte
   rows (not a bit-field's), ~ of an unsigned int widened to a long is made in 16 bits, and a
   variable negated or complemented in place is stored back, a right shift cut to a byte is
   made wide first, two shift counts gathered past the width shift every bit out, and an unsigned
   product divided by a constant is gathered only when the unsigned quotient is exact, an unsigned ?: with an int
   branch stays unsigned, x ^ -1 is ~ of x in the operator's type, and (x + k) << n distributed shifts x in the wide type, a relation decided at compile time jumps past the code
   after it, and an int in registers is ordered by its sign even when the difference overflows,
   0UL - x and x * 4294967295UL negate x widened (not x's narrower negation), -(int)x widened
   keeps the 16-bit negation, x /= 4294967295UL divides unsigned, a quotient or product of two
   negations is rewritten only in the negations' own type, and a ?: of constants compared is
   decided by its branches in the comparison's type. */
unsigned u17 = 17u, umax = 65535u;
long lneg = -225588535L, lbit = 1048576L, l55 = -55L;
char c7 = 7, cm = -128;
signed char s1 = 1;
int imin = -32767 - 1, imax = 32767, i0 = 0, im1 = -1, two = 2;
unsigned char uc0 = 0;
long x5 = 5, y, sl1;
long *py = &y;
unsigned long u32766 = 32766UL, ul1 = 1UL;
unsigned long ubig = 2147483647UL, utop = 2147483648UL, uzero = 0, u3 = 3221225473UL;
unsigned u32768 = 32768u, u1 = 1u, u1458 = 1458u, u1758 = 1758u, u53392 = 53392u, uz16 = 0u;
unsigned char uc82 = 82;
signed char sc104 = -104;
int i13912 = 13912, in1 = -1;
unsigned long ulmax = 4294967295UL;
int negint(int a) { a /= -1; return a; }
long neglong(long a) { a *= -1; return a; }
int main(void) {
  if (~(0u % u17) != 65535u) return 1;
  if (~(0u / umax) != 65535u) return 2;
  if (((l55 & lneg) >> ((lbit >= lneg) & 31)) != -112794268L) return 3;
  if (((1UL + uzero) << ((utop && ubig) & 31)) != 2UL) return 4;
  if ((~(uzero % 4294967295UL) >> ((uzero ^ (uzero < u3)) & 31)) != 2147483647UL) return 5;
  if ((0u * u17 - 1) != 65535u) return 6;
  if (!(imin < c7)) return 7;
  if (c7 <= imin) return 8;
  if (!(imax > cm)) return 9;
  if (imin + i0 >= imax - i0) return 10;
  if (!((imax + i0) > -1000)) return 11;
  if ((imin + i0) > 1000) return 12;
  if (!(cm < imax)) return 13;
  if ((*py = x5 + two) != 7L || y != 7L) return 14;
  if ((sl1 = !i0 >> ((0u ? im1 : uc0) & 15)) != 1L) return 15;
  if ((((uzero >> (ubig & 31)) || (ubig == uzero)) >= 0UL) != 1) return 16;
  if ((i0 ? 32767 : 32767) != 32767) return 17;
  if ((((ubig && ubig) <= (0u - s1))) != 1) return 19;
  if ((cm <= 2u) != 0) return 20;
  if ((signed char)~imin != -1) return 21;
  if ((signed char)~(uc0 / x5) != -1) return 22;
  if ((0u ? -(lneg * ubig) : ~(65535u << (u3 & 15))) != 1UL) return 23;
  if (-cm != 128) return 24;
  if (negint(-14) != 14 || neglong(-14L) != 14L) return 25;
  i0 = -14; i0 /= -1; if (i0 != 14) return 26;
  uc0 = 3; uc0 = -uc0; if (uc0 != 253) return 27;
  ubig = 4294967221UL; ubig *= -1; if (ubig != 75UL) return 28;
  if (!(cm > (ubig ? 1u : 32767))) return 29;
  if ((((lbit >= l55) + 82L) << 23) != 696254464L) return 30;
  if ((uzero ? 32768u : cm % imin) + 0L != 65408L) return 31;
  if ((1 / (uc0 ^ 4294967295UL)) != 0UL) return 32;
  imax = 5; imax = ~imax; if (imax != -6) return 33;
  x5 = ~x5; if (x5 != -6L) return 34;
  if (((u32766 >> 3) & 15) != 15UL) return 35;
  if ((unsigned char)(lneg >> 16) != 0x8D) return 36;
  if ((((lbit == x5) >> (1L & 15)) >> 15) != 0) return 37;
  if ((((lneg < 0) << 9) << 8) != 0) return 38;
  if ((((lneg >> 1) >> 31)) != -1L) return 39;
  if (((86444497UL * ul1) / 4294967295UL) != 0UL) return 40;
  imax &= 32256;
  if (imax != 32256) return 18;
  /* two constants compared after the usual conversions: -1 becomes the largest unsigned value */
  if (!(-1 >= 0UL) || -1 < 0u || !(-1L < 0u)) return 41;
  if (!(~!65535u >= (unsigned)(256u != 40484u))) return 42;
  if (((unsigned long)(-((int)u32768))) != 4294934528UL) return 43;
  if ((0UL - u32768) != 4294934528UL || (4294967295UL * umax) != 4294901761UL) return 44;
  if ((4294967295UL * (uc82 + umax)) != 4294967215UL) return 45;
  if ((sc104 /= 4294967295UL) != 0 || (in1 /= 4294967295UL) != 1) return 46;
  if (((-u1) / (-u1458)) != 1u) return 47;
  if (((-u1) * (-ul1)) != 4294901761UL || ((-u1) + (-ul1)) != 65534UL) return 48;
  if (((-(ulmax || i13912)) + ((char)(-u1758))) != 33) return 49;
  if (((((u53392 ? 256u : uz16) + (65457u >= u53392)) ? ~(uz16 != uz16) : 65460u)) != 65535u) return 50;
  return 0;
}
