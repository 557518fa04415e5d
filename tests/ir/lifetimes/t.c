/* Stores nobody reads: both stores of x go, and the last of v; a call stays for what it
   does; a local nothing names any more takes no place. A store whose value is tested, or that
   a later read, a read on one path, a loop or an #asm block may see, stays. */
int g;
int f(void);
void stores(int c) {
  int x, y, z, w, v;
  x = g * 3;
  x = 5;
  y = f();
  z = 1;
  if (c) z = 2;
  g = z;
  if ((w = g)) g = 0;
  for (v = 0; v < 4; v++) g += v;
  v = 7;
}
void seen(void) {
  int u;
  u = 3;
#asm
 nop
#endasm
}

/* Locals of one size never live together share a place: two chars in one block, a char and
   the parameter it is computed from; a char and an int, two parameters, values live across a
   loop or read after the other is set never do. */
char bytes(char p) {
  char a, b;
  int n;
  a = p + 1;
  g = a;
  b = g + 2;
  n = b * 300;
  g = n;
  return b;
}
int swap(int s, int t) {
  int tmp;
  tmp = s;
  s = t;
  t = tmp;
  return s - t;
}
int loop(int k) {
  int i, sum, once;
  once = k * 2;
  sum = 0;
  for (i = 0; i < k; i++) sum += i;
  return sum + once;
}
/* An inner block's local shares the place of an outer one that is no longer live; two locals
   of sibling blocks already share theirs. */
int nested(int q) {
  int outer;
  outer = q + 1;
  g = outer;
  { int inner; inner = g * 2; g = inner; }
  { int other; other = g * 3; g = other; }
  return g;
}
