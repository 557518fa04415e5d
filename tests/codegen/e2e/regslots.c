/* register slots given out by the compiler: two register chars take both slots, a third
   register char and a register int live in the frame; a register parameter (first or second)
   copied into its slot at entry; sibling blocks take the same slots one after the other. */
unsigned char data[6] = {5, 9, 250, 3, 17, 40};
unsigned char scale(unsigned char n, register unsigned char k) {
  register unsigned char r;
  r = 0;
  while (n != 0) {
    r += k;
    n--;
  }
  return r;
}
unsigned char first(register unsigned char v, unsigned char w) {
  v = v + w;
  return v ^ 0x0F;
}
int mixed(void) {
  register unsigned char i, lo;
  register char spare;
  register int sum;
  sum = 0;
  lo = 255;
  spare = -1;
  for (i = 0; i < 6; i++) {
    sum += data[i];
    if (data[i] < lo) lo = data[i];
    spare += 2;
  }
  if (sum != 324) return 1;
  if (lo != 3) return 2;
  if (spare != 11) return 3;
  if (i != 6) return 4;
  sum = sum * 200;
  if (sum != -0x02E0) return 5;
  return 0;
}
int blocks(void) {
  int out;
  out = 0;
  {
    register unsigned char a, b;
    a = 7;
    b = scale(3, a);
    out = out + b;
  }
  {
    register unsigned char c, d;
    c = first(40, 2);
    d = c - 1;
    out = out * 100 + d;
  }
  return out;
}
int main(void) {
  int r;
  if (scale(4, 60) != 240) return 11;
  if (scale(0, 9) != 0) return 12;
  if (first(0x30, 0x05) != 0x3A) return 13;
  r = mixed();
  if (r != 0) return 20 + r;
  if (blocks() != 2100 + 36) return 31;
  return 0;
}
