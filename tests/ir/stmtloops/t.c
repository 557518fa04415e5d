/* Label order of if, while, do and for; break and continue; goto; loops that never end. */
int g;
int f(int n);
void branches(int n) {
  if (n) g = 1;
  if (n > 2) g = 2; else g = 3;
  if (n && g) g = 4;
}
int loops(int n) {
  int i, s;
  s = 0;
  while (n > 0) { if (n == 5) break; n--; }
  do { s++; if (s == 2) continue; s += 2; } while (s < 10);
  for (i = 0; i < n; i++) { if (i == 1) continue; if (i == 7) break; s += i; }
  for (;;) { if (f(s)) break; }
  return s;
}
int jumps(int n) {
again:
  if (n > 100) goto done;
  n = f(n);
  goto again;
done:
  return n;
}
void forever(void) {
  while (1) g++;
}
