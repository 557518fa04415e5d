/* Debug tables under -x: a function with parameters, locals in nested blocks, a static. */
struct point { int x, y; };
static int count;
int area(struct point *p, char scale) {
  int w = p->x;
  {
    long h = p->y;
    count++;
    return (int)(w * h * scale);
  }
}
