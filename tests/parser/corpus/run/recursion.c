/* Runs recursion.c: returns 0, or the number of the first check that failed. */
#include "../recursion.c"
int main(void) {
  if (factorial(7) != 5040 || factorial(10) != 3628800L) return 1;
  if (fib(1) != 1 || fib(10) != 55) return 2;
  if (gcd(84, 36) != 12 || gcd(17, 5) != 1) return 3;
  if (ack(1, 2) != 4 || ack(2, 3) != 9) return 4;
  return 0;
}
