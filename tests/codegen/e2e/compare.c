/* every order of signed and unsigned chars and ints, across the sign boundary. */
int lts(char a, char b) { return a < b; }
int ltu(unsigned char a, unsigned char b) { return a < b; }
int lei(int a, int b) { return a <= b; }
int gtu(unsigned a, unsigned b) { return a > b; }
int gei(int a, int b) { return a >= b; }
int main(void) {
  if (lts(-100, 100) != 1 || lts(100, -100) != 0) return 1;
  if (ltu(156, 100) != 0 || ltu(100, 156) != 1) return 2;
  if (lei(-32768, 32767) != 1 || lei(5, 5) != 1 || lei(6, 5) != 0) return 3;
  if (gtu(40000u, 1u) != 1 || gtu(1u, 40000u) != 0) return 4;
  if (gei(-1, 0) != 0 || gei(0, -1) != 1) return 5;
  return 0;
}
