/* Sums, searches and nested loops over arrays. */
unsigned char table[16];
/* n may be at most 16, the size of table. */
int sum(int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) s += table[i];
  return s;
}
int find(unsigned char v) {
  int i = 0;
  while (i < 16) {
    if (table[i] == v) return i;
    i++;
  }
  return -1;
}
void fill(void) {
  int i, j;
  for (i = 0; i < 4; i++)
    for (j = 0; j < 4; j++) table[i * 4 + j] = (unsigned char)(i ^ j);
}
int countdown(int n) {
  int steps = 0;
  /* The body runs before the test, so 0 or 1 takes one step; 100 takes 7 (50, 25, 12, 6, 3, 1, 0). */
  do {
    n = n / 2;
    steps++;
  } while (n > 0);
  return steps;
}
