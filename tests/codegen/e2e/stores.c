/* wider values stored into bytes through a computed address (c_h:X). */
unsigned char tab[8];
signed char stab[4];
void put(unsigned char i, int v) { tab[i] = v * 3; }
void putl(unsigned char i, long v) { tab[i] = v + 1; }
void putu(unsigned char i, unsigned v) { stab[i] = v; }
int main(void) {
  unsigned char j;
  put(2, 5);
  if (tab[2] != 15) return 1;
  /* The product 300 is 0x012C, and the byte keeps 0x2C, which is 44. */
  put(3, 100);
  if (tab[3] != 44) return 2;
  putl(4, 0x12345L);
  if (tab[4] != 0x46) return 3;
  /* The stored low byte 0xFE reads back as -2 because stab is signed. */
  putu(1, 0xFFFEu);
  if (stab[1] != -2) return 4;
  /* At j = 7 the int product 280 is cut to 24. */
  for (j = 0; j < 8; j++) tab[j] = j * 40;
  if (tab[7] != 24) return 5;
  if (tab[6] != 240) return 6;
  return 0;
}
