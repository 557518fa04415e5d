/* The frame: unused locals take no space, sibling blocks share their bytes, nested blocks lie
   below the blocks around them; parameters lie at their argument offsets. */
int g;
int f(char c, long l, int i) {
  int unused;
  int used = i;
  { long a = l; g = (int)a; }
  { char b = c; { int d = b; g += d; } }
  return used;
}
