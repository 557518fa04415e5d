/* Inline functions: a constant argument, a parameter read once, a parameter read twice with
   a global argument (copied first, so that the body sees one value), an argument with a side
   effect evaluated once, an argument the body never reads, a parameter the
   body assigns, inline calls inside conditions and in both operands of an expression; a
   parameter read once whose global argument the body changes first, a local argument whose
   address the body writes through, an argument with a side effect beside a substituted one, arguments converted to their
   parameters' types. */
#ifdef __SDCC
#define INLINE static inline
#else
#define INLINE @inline
#endif
int g = 5, hits;
unsigned char flags = 0x5A;

INLINE int twice(int v) { return v + v; }
INLINE int square(int v) { return v * v; }
INLINE int first(int a, int b) { return a; }
INLINE int countdown(int n) { int s = 0; while (n > 0) s += n--; return s; }
INLINE unsigned char bit(unsigned char mask) { return (flags & mask) != 0; }
INLINE int hit(void) { return ++hits; }
INLINE int reset(int v) { g = 0; return v; }
int *where;
INLINE int poke(int v) { *where = 9; return v; }
INLINE int diff(int a, int b) { return a - b; }
INLINE unsigned char low(unsigned char v) { return v; }
INLINE long wide(long v) { return v + 1; }

int main(void) {
  int r;
  if (twice(21) != 42) return 1;
  if (square(g) != 25) return 2;
  r = square(g++);
  if (r != 25 || g != 6) return 3;
  if (first(4, g) != 4 || hits != 0) return 4;
  if (countdown(4) != 10) return 5;
  if (!bit(0x02) || bit(0x01)) return 6;
  if (g > 0 && twice(g) != 12) return 7;
  r = twice(3) + square(3);
  if (r != 15) return 8;
  r = hit() + hit();
  if (r != 3 || hits != 2) return 9;
  g = 7;
  if (reset(g) != 7 || g != 0) return 10;
  {
    int here = 4;
    where = &here;
    if (poke(here) != 4 || here != 9) return 11;
  }
  r = 5;
  if (diff(r, 1) != 4 || diff(2, hits = 1) != 1 || hits != 1) return 12;
  /* Arguments read in place still take their parameter's type. */
  r = 300;
  if (low(300) != 44 || low(r) != 44 || wide(70000) != 70001L || wide(r) != 301) return 13;
  return 0;
}
