/* relations, !, && and || as values, ?: and signed compares at the edges. */

int lt(int a, int b) { return a < b; }
char both(char a, char b) { return a && b; }
/* Gives 0 only when a is zero and b is nonzero. */
int either(int a, int b) { return a || !b; }
int pick(int c, int a, int b) { return c ? a : b; }
int main(void) {
  int g;
  if (lt(-3, 2) != 1 || lt(2, -3) != 0 || lt(5, 5) != 0) return 1;
  if (both(1, 2) != 1 || both(0, 2) != 0 || both(3, 0) != 0) return 2;
  if (either(0, 1) != 0 || either(0, 0) != 1 || either(4, 1) != 1) return 3;
  if (pick(1, 7, 9) != 7 || pick(0, 7, 9) != 9) return 4;
  g = 100;
  /* The difference, -65535, wraps to 1 in 16 bits, so its sign alone would wrongly say "not less". */
  if (lt(-32768, 32767) != 1) return 5;
  if (lt(g, 200) != 1) return 6;
  return 0;
}
