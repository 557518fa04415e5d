/* Automatic initializers: scalars as assignments, an aggregate with braces as a block copy of
   an anonymous constant, a name initialized from the outer object of that name, a static local. */
int x = 3;
int f(void) {
  int a = 5;
  char s[4] = "ab";
  struct { int p, q; } r = {1, 2};
  static int calls = 4;
  {
    int x = x + 1;
    a += x;
  }
  calls++;
  return a + s[0] + r.q;
}
