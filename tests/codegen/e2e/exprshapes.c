/* Expression shapes the random-expression test found: a result that folding decides without
   its variable operand keeps its operator's type (0u % a is an unsigned 0, so ~ of it is
   65535u), and a shift count or other byte held in A survives a long operand computed by
   run-time routines after it. */
unsigned u17 = 17u, umax = 65535u;
long lneg = -225588535L, lbit = 1048576L, l55 = -55L;
unsigned long ubig = 2147483647UL, utop = 2147483648UL, uzero = 0, u3 = 3221225473UL;
int main(void) {
  if (~(0u % u17) != 65535u) return 1;
  if (~(0u / umax) != 65535u) return 2;
  if (((l55 & lneg) >> ((lbit >= lneg) & 31)) != -112794268L) return 3;
  if (((1UL + uzero) << ((utop && ubig) & 31)) != 2UL) return 4;
  if ((~(uzero % 4294967295UL) >> ((uzero ^ (uzero < u3)) & 31)) != 2147483647UL) return 5;
  if ((0u * u17 - 1) != 65535u) return 6;
  return 0;
}
