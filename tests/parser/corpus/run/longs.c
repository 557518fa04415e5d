/* Runs longs.c: returns 0, or the number of the first check that failed. */
#include "../longs.c"
int main(void) {
  if (scale(1000, 3, 7) != 428 || scale(100000, 300, 1000) != 30000 || scale(-50000, 3, 4) != -37500) return 1;
  if (hash("ab") != 5863208UL || hash("hc05") != 0x7C97C275UL) return 2;
  if (compare(70000, 70001) != -1 || compare(-1, -70000) != 1 || compare(5, 5) != 0) return 3;
  ticks = 0xFFFF;
  tick();
  if (ticks != 0x10000UL - 0x10000UL) return 4;
  tick();
  if (ticks != 1) return 5;
  return 0;
}
