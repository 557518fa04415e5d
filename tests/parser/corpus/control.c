/* Control flow: switches, gotos, breaks out of nested loops, early returns. */
int classify(char c) {
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return 1;
    case ' ': return 0;
    default: break;
  }
  return 2;
}
int search(int grid[4][4], int v) {
  int i, j;
  for (i = 0; i < 4; i++)
    for (j = 0; j < 4; j++)
      if (grid[i][j] == v) goto found;
  return -1;
found:
  return i * 4 + j;
}
int state(int s, int input) {
  switch (s) {
    case 0: if (input) s = 1; break;
    case 1: s = input ? 2 : 0; break;
    case 2: s = 0; break;
  }
  return s;
}
