/* The smallest program of a fault the corpus found: a record copied through a pointer. */
struct point { int x, y; } p = {3, 4}, *q = &p;
int main(void) {
  struct point c;
  c = *q;
  if (c.x != 3 || c.y != 4) return 1;
  return 0;
}
