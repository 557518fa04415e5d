/* Inline functions: a constant argument, a parameter read once, a parameter read twice with
   a global argument (copied first, so that the body sees one value), an argument with a side
   effect evaluated once, an argument the body never reads, a parameter the
   body assigns, inline calls inside conditions and in both operands of an expression. */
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
  return 0;
}
