/* Bit-fields of one and several bits in 8- and 16-bit units: set from constants and values,
   read, compared and combined. Returns 0, or the number of the first check that failed. */
struct flags { unsigned a : 1; unsigned b : 3; unsigned c : 4; unsigned d : 6; unsigned e : 2; };
struct flags f;
unsigned v = 5;
unsigned getb(void) { return f.b; }
unsigned getd(void) { return f.d; }
int main(void) {
  f.a = 1; f.b = 5; f.c = 9; f.d = 45; f.e = 2;
  if (f.a != 1) return 1;
  if (f.b != 5) return 2;
  if (f.c != 9) return 3;
  if (f.d != 45) return 4;
  if (f.e != 2) return 5;
  f.b = v;
  if (getb() != 5) return 6;
  f.b = 0;
  if (f.a != 1 || f.c != 9) return 7;
  f.d = v + 50;
  if (getd() != 55) return 8;
  if (f.e != 2) return 9;
  f.a = 0;
  if (f.a) return 10;
  f.c = 15;
  if (f.c + 1 != 16) return 11;
  return 0;
}
