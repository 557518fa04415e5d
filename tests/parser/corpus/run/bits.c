/* Runs bits.c: returns 0, or the number of the first check that failed. */
#include "../bits.c"
int main(void) {
  if (rotl(0x81, 1) != 0x03 || rotl(0x12, 4) != 0x21) return 1;
  if (parity(7) != 1 || parity(0x8001) != 0) return 2;
  setmode(3);
  if (state.mode != 3 || state.ready != 1 || state.count != 1) return 3;
  setmode(2);
  if (state.mode != 2 || state.count != 2) return 4;
  if (swap(0x1234) != 0x3412) return 5;
  return 0;
}
