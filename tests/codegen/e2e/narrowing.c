/* Byte-sized work kept in bytes: sums, products, quotients and remainders of unsigned chars
   assigned to a char, signed byte quotients, a byte index into a constant table, the low
   bytes of longs and ints (shifted by whole bytes), a long masked and compared within one
   byte, bit-fields read from the byte that holds them; and the cases where the wide value
   matters: a sum shifted right, a product divided, a quotient of mixed signs; a byte index
   into a table of 250 bytes, read and written. */
unsigned char a = 200, b = 100, c, i = 5;
signed char sa = -100, sb = 3, sc;
long l = 0x12345678L;
unsigned long ul = 0xF0F30F00UL;
int w = 0x1234, n = -7;
unsigned u = 40000u;
const unsigned char table[8] = {1, 2, 4, 8, 16, 32, 64, 128};
unsigned char wide[250];
struct bits {
  unsigned lo : 3;
  unsigned mid : 5;
  unsigned hi : 6;
  unsigned top : 2;
} bf = {5, 17, 33, 2};

unsigned char lookup(unsigned char k) { return table[k]; }
unsigned char at(unsigned char k) { return wide[k]; }
void put(unsigned char k, unsigned char v) { wide[k] = v; }
unsigned char mean(unsigned char x, unsigned char y) { return (x + y) >> 1; }
unsigned char count(unsigned char limit) {
  unsigned char k, total = 0;
  for (k = 0; k < limit; k++) total += table[k & 7];
  return total;
}

int main(void) {
  c = a + b; if (c != 44) return 1;
  c = a * b; if (c != 32) return 2;
  c = a / b; if (c != 2) return 3;
  c = a % 7; if (c != 4) return 4;
  sc = sa / sb; if (sc != -33) return 5;
  sc = sa % sb; if (sc != -1) return 6;
  c = table[i]; if (c != 32) return 7;
  if (lookup(7) != 128) return 8;
  c = l; if (c != 0x78) return 9;
  c = l >> 8; if (c != 0x56) return 10;
  c = l >> 16; if (c != 0x34) return 11;
  c = l >> 24; if (c != 0x12) return 12;
  c = w >> 8; if (c != 0x12) return 13;
  if ((ul & 0x0F00) != 0x0F00) return 14;
  if ((ul & 0x0F00) == 0x0300) return 15;
  if ((ul & 0xFF0000L) != 0xF30000L) return 16;
  if (bf.lo != 5 || bf.mid != 17 || bf.hi != 33 || bf.top != 2) return 17;
  if (mean(a, b) != 150) return 18;
  c = (a * 2) / 3; if (c != 133) return 19;
  if (u / n != 0) return 20; /* n converted to unsigned: 40000u / 65529u */
  c = (unsigned char)(a + b) >> 1; if (c != 22) return 21;
  c = -a; if (c != 56) return 22;
  c = ~a; if (c != 55) return 23;
  if (count(10) != 2) return 24; /* 258 in a byte */
  c = a << 1; if (c != 144) return 25;
  if ((a << 1) != 400) return 26;
  sc = sa >> 1; if (sc != -50) return 27;
  c = (a & 0x0F) | (b & 0xF0); if (c != 0x68) return 28;
  /* A byte index reaches past the first 256 bytes' page of a table anywhere. */
  for (w = 0; w < 250; w++) wide[w] = (unsigned char)(w ^ 0x5A);
  if (at(249) != (249 ^ 0x5A) || at(3) != (3 ^ 0x5A)) return 29;
  put(131, 7);
  if (wide[131] != 7 || at(130) != (130 ^ 0x5A) || at(132) != (132 ^ 0x5A)) return 30;
  return 0;
}
