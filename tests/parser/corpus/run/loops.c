/* Runs loops.c: returns 0, or the number of the first check that failed. */
#include "../loops.c"
int main(void) {
  fill();
  if (table[0] != 0 || table[6] != 3 || table[15] != 0 || table[13] != 2) return 1;
  if (sum(16) != 24 || sum(4) != 6 || sum(0) != 0) return 2;
  if (find(3) != 3 || find(9) != -1) return 3;
  if (countdown(1) != 1 || countdown(100) != 7) return 4;
  return 0;
}
