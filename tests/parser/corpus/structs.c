/* Structures: members, nested records, pointers to records, arrays of records, copies. */
struct point { int x, y; };
struct rect { struct point lo, hi; char name[4]; };
struct rect boxes[3];
int width(struct rect *r) { return r->hi.x - r->lo.x; }
int area(struct rect *r) { return width(r) * (r->hi.y - r->lo.y); }
void grow(struct rect *r, int by) {
  r->lo.x -= by;
  r->lo.y -= by;
  r->hi.x += by;
  r->hi.y += by;
}
int total(void) {
  int i, t = 0;
  struct rect copy;
  for (i = 0; i < 3; i++) {
    copy = boxes[i];
    grow(&copy, 1);
    t += area(&copy);
  }
  return t;
}
