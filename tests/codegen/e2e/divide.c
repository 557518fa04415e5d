/* division and remainder with negative operands truncate towards zero. */
int divi(int a, int b) { return a / b; }
int modi(int a, int b) { return a % b; }
unsigned divu(unsigned a, unsigned b) { return a / b; }
int main(void) {
  if (divi(-7, 2) != -3 || modi(-7, 2) != -1) return 1;
  if (divi(7, -2) != -3 || modi(7, -2) != 1) return 2;
  if (divu(65535u, 16u) != 4095u) return 3;
  return 0;
}
