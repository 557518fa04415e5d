/* Runs control.c: returns 0, or the number of the first check that failed. */
/* known fault under +debug: cg05 leaves out the label of a goto target that the debug tables name (gotolabel.c) */
#include "../control.c"
int grid[4][4];
int main(void) {
  int i, j;
  if (classify('e') != 1 || classify(' ') != 0 || classify('z') != 2) return 1;
  for (i = 0; i < 4; i++)
    for (j = 0; j < 4; j++) grid[i][j] = i * 10 + j;
  if (search(grid, 23) != 11 || search(grid, 0) != 0 || search(grid, 99) != -1) return 2;
  if (state(0, 1) != 1 || state(0, 0) != 0 || state(1, 1) != 2 || state(1, 0) != 0) return 3;
  if (state(2, 5) != 0 || state(7, 1) != 7) return 4;
  return 0;
}
