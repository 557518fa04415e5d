/* Runs pointers.c: returns 0, or the number of the first check that failed. */
#include "../pointers.c"
int main(void) {
  char buf[8];
  if (length(message) != 5 || length("") != 0) return 1;
  copy(buf, "abc");
  if (buf[0] != 'a' || buf[2] != 'c' || buf[3] != 0) return 2;
  if (run() != 10) return 3;
  if (apply(twice, -4) != -8) return 4;
  return 0;
}
