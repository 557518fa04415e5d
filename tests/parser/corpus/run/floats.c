/* Runs floats.c: returns 0, or the number of the first check that failed. */
#include "../floats.c"
int main(void) {
  if (mean() != 1.8125) return 1;
  if (rounded(root(16)) != 4 || rounded(root(2) * 100) != 141) return 2;
  if (root(-1) != 0) return 3;
  if (rounded(2.4) != 2 || rounded(2.6) != 3) return 4;
  return 0;
}
