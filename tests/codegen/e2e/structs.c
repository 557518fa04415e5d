/* Structures copied by assignment between globals and locals; members reached through a
   pointer to a local. Returns 0, or the number of the first check
   that failed. */
struct pair { int a; char b; long c; };
struct pair g1, g2;
int geta(struct pair *p) { return p->a; }
int main(void) {
  struct pair l;
  g1.a = -300; g1.b = 7; g1.c = 100000L;
  g2 = g1;
  if (g2.a != -300 || g2.b != 7 || g2.c != 100000L) return 1;
  l = g2;
  if (l.c != 100000L) return 2;
  l.a = 5;
  if (g2.a != -300) return 3;
  if (geta(&l) != 5) return 4;
  l.b = -9; g1 = l;
  if (g1.a != 5 || g1.b != -9 || g1.c != 100000L) return 6;
  return 0;
}
