/* Structures copied by assignment between globals and locals, passed and returned by value;
   members reached through a pointer to a local. Returns 0, or the number of the first check
   that failed. */
struct pair { int a; char b; long c; };
struct pair g1, g2;
int geta(struct pair *p) { return p->a; }
struct pair make(int a, char b, long c) { struct pair p; p.a = a; p.b = b; p.c = c; return p; }
long total(struct pair p) { return p.a + p.b + p.c; }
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
  if (total(g1) != 100000L - 4L) return 7;
  g1 = make(1, 2, 3L);
  if (g1.a != 1 || g1.b != 2 || g1.c != 3L) return 8;
  l = make(-1, -2, -3L);
  if (total(l) != -6L) return 9;
  return 0;
}
