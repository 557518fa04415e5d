/* Runs structs.c: returns 0, or the number of the first check that failed. */
#include "../structs.c"
int main(void) {
  boxes[0].hi.x = 2;
  boxes[0].hi.y = 3;
  boxes[1].lo.x = boxes[1].lo.y = boxes[1].hi.x = boxes[1].hi.y = 1;
  if (width(&boxes[0]) != 2 || area(&boxes[0]) != 6) return 1;
  if (total() != 28) return 2;
  if (boxes[0].lo.x != 0 || boxes[0].hi.y != 3) return 3;
  grow(&boxes[2], 2);
  if (area(&boxes[2]) != 16 || boxes[2].lo.y != -2) return 4;
  return 0;
}
