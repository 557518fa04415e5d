/* register locals and parameters: an index and a sum in loops over an array, kept across calls;
   a page-zero pointer walking an array and a signed char stepping. */
unsigned char tab[8];
char @tiny buf[6];
unsigned char twice(register unsigned char v) {
  register unsigned char k;
  k = v;
  return k + k;
}
unsigned char count(unsigned char n) {
  register unsigned char c, t;
  t = 0;
  for (c = 0; c < n; c++) t += twice(c);
  return t;
}
int total(void) {
  register char @tiny *q;
  int sum;
  sum = 0;
  for (q = buf; q != buf + 6; q++) sum += *q;
  return sum;
}
int loops(void) {
  register unsigned char i, acc;
  for (i = 0; i < 8; i++) tab[i] = i * 3;
  acc = 0;
  for (i = 0; i < 8; i++) acc += tab[i];
  if (acc != 84) return 1;
  acc = twice(acc);
  if (i != 8) return 2;
  if (acc != 168) return 3;
  for (i = 1; i < 5; i++) acc = acc - count(i);
  if (acc != 148) return 4;
  if (i != 5) return 5;
  return 0;
}
int pointers(void) {
  register char @tiny *p;
  register char s;
  s = -3;
  for (p = buf; p != buf + 6; p++) {
    *p = s;
    s += 2;
  }
  if (buf[0] != -3 || buf[5] != 7) return 11;
  if (s != 9) return 12;
  if (total() != 12) return 13;
  p = buf + 2;
  *p += s;
  if (buf[2] != 10) return 14;
  if (p[1] != 3) return 15;
  s = *p - s;
  if (s != 1) return 16;
  return 0;
}
int main(void) {
  int r;
  r = loops();
  if (r != 0) return r;
  return pointers();
}
