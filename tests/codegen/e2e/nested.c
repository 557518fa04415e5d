/* Nested expressions over globals, pointers and calls: long and int products summed, sides
   saved across calls, ?: of two classes, compound assignments with calls, addresses stored
   in pointers. Values worked out on the host with 16-bit int arithmetic. Returns 0, or the
   number of the first check that failed. */
long a, b; int i, j; char c; unsigned char u; unsigned long ul; unsigned ui;
int *p; long *lp; char *cp;
int f(int x) { return x + 1; }
long g(long x) { return x * 2; }
int main(void) {
  long t;
  a = 5; b = 7; i = 3; j = -4; c = -2; u = 250; ul = 1000; ui = 40000u;
  p = &i; lp = &a; cp = &c;
  t = a * b + i * j;
  if (t != 23) return 1;
  t = (a + i) * (b - j);
  if (t != 88) return 2;
  if (*lp + *p != 8) return 3;
  if (*cp * 3 != -6) return 4;
  if (g(a) + f(i) != 14) return 5;
  if ((a > b) || (i < j)) return 6;
  if (a == b && i) return 7;
  t = a < b ? g(b) : f(i);
  if (t != 14) return 8;
  if (-a != -5) return 9;
  if (~i != -4) return 10;
  if ((ul >> 3) != 125) return 11;
  if ((ui / u) != 160) return 12;
  if ((a % i) != 2) return 13;
  i += f(j);
  if (i != 0) return 14;
  a *= b;
  if (a != 35) return 15;
  if (f(f(f(1))) != 4) return 17;
  if (g(f(2)) != 6) return 18;
  t = (long)i * j + c;
  if (t != -2) return 19;
  if (c + u != 248) return 20;
  if ((char)(u + 10) != 4) return 21;
  if (a - g(1) != 33) return 22;
  return 0;
}
