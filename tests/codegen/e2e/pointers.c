/* reads and writes through pointers: an int, a char member and a long member of a struct. */
struct pt { int x; char c; long l; };
struct pt p;
int readx(struct pt *q) { return q->x; }
char readc(struct pt *q) { return q->c; }
void writex(int *w, int v) { *w = v; }
int main(void) {
  p.x = 1234;
  p.c = -5;
  if (readx(&p) != 1234) return 1;
  if (readc(&p) != -5) return 2;
  writex(&p.x, -31000);
  if (p.x != -31000) return 3;
  return 0;
}
