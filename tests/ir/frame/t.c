/* The frame: unused locals take no space, sibling blocks share their bytes, nested blocks lie
   below the blocks around them; parameters lie at their argument offsets. _Bool locals take a
   byte each. */
int g;
int f(char c, long l, int i) {
  int unused;
  int used = i;
  { long a = l; g = (int)a; }
  { char b = c; { int d = b; g += d; } }
  return used;
}
/* A _Bool parameter or local is a bit of its own byte: bit 0, width 1. */
int flags(_Bool p, int v) {
  _Bool b = v > 3;
  return b && p;
}
