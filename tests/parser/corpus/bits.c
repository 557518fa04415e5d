/* Bit operations: masks, shifts, bit-fields, rotations and parity. */
struct flags { unsigned ready : 1; unsigned mode : 3; unsigned count : 4; } state;
/* The cast drops what leaves bit 7: 0x81 by 1 gives 0x103, then 0x03. */
unsigned char rotl(unsigned char v, int n) { return (unsigned char)((v << n) | (v >> (8 - n))); }
int parity(unsigned v) {
  int p = 0;
  while (v) {
    p ^= v & 1;
    v >>= 1;
  }
  return p;
}
void setmode(int m) {
  state.mode = 0;
  if (m & 1) state.mode |= 1;
  if (m & 2) state.mode |= 2;
  state.ready = 1;
  /* Four bits hold at most 15, so counting stops there instead of wrapping to 0. */
  if (state.count < 15) state.count++;
}
unsigned swap(unsigned v) { return (v << 8) | (v >> 8); }
