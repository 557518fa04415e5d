/* char, int and long arithmetic at the edges of their signed and unsigned ranges. */
int addi(int a, int b) { return a + b; }
unsigned subu(unsigned a, unsigned b) { return a - b; }
int muli(int a, int b) { return a * b; }
char addc(char a, char b) { return a + b; }
long addl(long a, long b) { return a + b; }
long subl(long a, long b) { return a - b; }
int andi(int a, int b) { return a & b; }
int ori(int a, int b) { return a | b; }
int xori(int a, int b) { return a ^ b; }
/* Returns 0, or the number of the first check that failed. */
int main(void) {
  if (addi(32767, 1) != -32768) return 1;
  if (subu(0, 1) != 65535u) return 2;
  if (muli(-3, 7) != -21) return 3;
  /* The product 90000 exceeds 16 bits; 90000 - 65536 leaves 24464. */
  if (muli(300, 300) != 24464) return 4;
  /* The operands add as int to 128, which becomes -128 on return as a signed char. */
  if (addc(127, 1) != -128) return 5;
  /* 2147483648 does not fit a 32-bit long, so the minimum is written as a difference. */
  if (addl(2147483647L, 1L) != -2147483647L - 1L) return 6;
  if (subl(100000L, 100001L) != -1L) return 7;
  if (andi(0x1234, 0x0FF0) != 0x0230) return 8;
  if (ori(0x1200, 0x0034) != 0x1234) return 9;
  if (xori(-1, 0x00FF) != -256) return 10;
  return 0;
}
