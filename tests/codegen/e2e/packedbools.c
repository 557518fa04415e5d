/* e2e options: -ppb */
/* _Bool locals packed eight to a byte: nine flags of one block (the ninth starts a second
   byte), each set, tested, cleared and toggled on its own; a block's single flag; flags of
   two blocks in sequence. Compiled with the parser's -pb. */
int g = 3;

int nine(int v) {
  _Bool a, b, c, d, e, f, h, i, j;
  int n = 0;
  a = v > 0; b = v > 1; c = v > 2; d = v > 3; e = v > 4;
  f = v > 5; h = v > 6; i = v > 7; j = v > 8;
  if (a) n += 1;
  if (b) n += 2;
  if (c) n += 4;
  if (d) n += 8;
  if (e) n += 16;
  if (f) n += 32;
  if (h) n += 64;
  if (i) n += 128;
  if (j) n += 256;
  c = !c;
  j = !j;
  if (c) n += 1000;
  if (j) n += 2000;
  return n;
}

int single(int v) {
  _Bool x;
  x = v != 0;
  return x ? 5 : 6;
}

int twoblocks(int v) {
  int r = 0;
  {
    _Bool p, q;
    p = v & 1; q = v & 2;
    if (p) r += 1;
    if (q) r += 2;
  }
  {
    _Bool s;
    s = v & 4;
    if (s) r += 4;
  }
  return r;
}

int main(void) {
  if (nine(g) != 7 + 2000) return 1;
  if (nine(9) != 511) return 2;
  if (nine(0) != 1000 + 2000) return 3;
  if (single(2) != 5 || single(0) != 6) return 4;
  if (twoblocks(7) != 7 || twoblocks(5) != 5) return 5;
  return 0;
}
