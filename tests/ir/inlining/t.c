/* Inline expansion: arguments copied once (a global the body changes keeps its value at the
   call), an argument whose parameter is never read evaluated for its effects, temporaries
   reused by the next statement, a call on the right of '&&' moved into an if, no recursion. */
int g, calls;
int count(void);
@inline int twice(int v) { g = 0; return v + v; }
@inline int first(int a, int b) { return a; }
@inline void bump(void) { calls++; }
int use(int x) {
  int r;
  r = twice(g);
  r = first(x, count());
  r = twice(x) + twice(r);
  bump();
  if (x && twice(x) > 4) r = 1;
  return r;
}
