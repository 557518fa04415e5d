/* a loop with a product, and shifts by constants of signed and unsigned ints. */
int fact(int n) {
  int r;
  r = 1;
  while (n > 1) {
    r = r * n;
    n = n - 1;
  }
  return r;
}
int shl(int a) { return a << 3; }
int shr(int a) { return a >> 2; }
unsigned shru(unsigned a) { return a >> 4; }
int main(void) {
  if (fact(7) != 5040) return 1;
  if (shl(0x1001) != -32760) return 2;
  if (shr(-8) != -2) return 3;
  if (shru(0x8000u) != 0x0800u) return 4;
  return 0;
}
