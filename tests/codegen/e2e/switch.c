/* switches on int (sparse, by high byte groups) and char (a dense table and a list). */
int pick(int v) {
  switch (v) {
  case 1: return 10;
  case 2: return 20;
  case 300: return 30;
  case -5: return 40;
  default: return 50;
  }
}
char dense(char c) {
  switch (c) {
  case 0: return 1; case 1: return 2; case 2: return 3; case 3: return 4; case 4: return 5; case 5: return 6;
  case 9: return 9;
  }
  return 0;
}
int main(void) {
  if (pick(1) != 10 || pick(2) != 20) return 1;
  if (pick(300) != 30) return 2;
  if (pick(-5) != 40) return 3;
  if (pick(44) != 50) return 4;
  if (dense(3) != 4 || dense(9) != 9 || dense(7) != 0 || dense(-1) != 0) return 5;
  return 0;
}
