/* Locals whose lifetimes do not overlap, stores never read, and the cases that must keep
   both: a value that lives across a loop, a local read after a call, a store read on one
   path only, a value carried round a loop by a goto, a local whose address escapes. */
int g = 2, calls;
unsigned char seen[4];

int dead(void) {
  int x;
  x = g * 3;
  x = 5;
  return g;
}

unsigned char twophases(unsigned char p) {
  unsigned char a, b;
  a = p + 1;
  seen[0] = a;
  b = p + 2;
  seen[1] = b;
  return a == 0 ? 0 : b;
}

int acrossloop(int n) {
  int keep = n * 2, t, i, sum = 0;
  for (i = 0; i < n; i++) {
    t = i * 3;
    sum += t;
  }
  return sum + keep;
}

int bump(void) { return ++calls; }

int aftercall(void) {
  int before, after;
  before = bump();
  after = bump();
  return before * 10 + after;
}

int onepath(int c) {
  int v = 1, w;
  if (c) v = 7;
  w = c * 2;
  return v + w;
}

int viagoto(int n) {
  int total = 0, step = 3;
again:
  total += step;
  if (--n > 0) goto again;
  return total;
}

void setvia(int *q) { *q = 42; }

int escapes(void) {
  int hidden = 1, other;
  setvia(&hidden);
  other = 5;
  return hidden + other;
}

int swapped(int a, int b) {
  int t;
  t = a;
  a = b;
  b = t;
  return a * 100 + b;
}

int main(void) {
  if (dead() != 2) return 1;
  if (twophases(9) != 11 || seen[0] != 10 || seen[1] != 11) return 2;
  if (acrossloop(4) != 26) return 3;
  if (aftercall() != 12) return 4;
  if (onepath(0) != 1 || onepath(1) != 9) return 5;
  if (viagoto(4) != 12) return 6;
  if (escapes() != 47) return 7;
  if (swapped(3, 4) != 403) return 8;
  return 0;
}
