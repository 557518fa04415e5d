/* Used before set: a local read on a path that never set it; the same local set on every path
   stays silent; reads after loops, switches, gotos and '&&'. Parameters are never reported. */
int g;
int f(int p);
int branch(int n) {
  int a, b;
  if (n) a = 1; else a = 2;
  if (n) b = 1;
  return a + b;
}
int loops(int n) {
  int i, s, t;
  for (i = 0; i < n; i++) s = i;
  while (1) { t = 1; if (f(t)) break; }
  return s + t;
}
int choose(int n) {
  int r, q;
  switch (n) { case 1: r = 1; break; default: r = 2; }
  switch (n) { case 1: q = 1; break; }
  return r + q;
}
int jumps(int n) {
  int k, m;
  if (n) goto set;
  k = 1;
set:
  m = 2;
  if (n && (k = 3)) g = k;
  return k + m;
}
int address(void) {
  int v;
  int a[2];
  f((int)&v);
  return v + a[0];
}
