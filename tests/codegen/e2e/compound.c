/* Compound assignments whose right side is wider than the place (cut to the place's class,
   or the whole operation made in the wider class for / and % and floats), of the other
   signedness in a division, and bit-fields complemented, negated and compared in place. */
struct bits { unsigned a : 1; unsigned b : 3; unsigned c : 4; } s;
unsigned char c, uc;
signed char sc;
int i;
unsigned u;
long l;
float f;
int k(int v) { return v; }
long kl(long v) { return v; }
int main(void) {
  c = k(250); l = kl(0x10010L); c += l; if (c != 10) return 1;
  sc = k(-3); i = k(300); sc += i; if (sc != 41) return 2;
  sc = k(-3); sc += 300; if (sc != 41) return 3;
  c = k(3); l = kl(0x10005L); c *= l; if (c != 15) return 4;
  c = k(200); l = kl(7); c /= l; if (c != 28) return 5;
  sc = k(-100); uc = k(200); sc /= uc; if (sc != 0) return 6;
  uc = k(200); sc = k(-2); uc /= sc; if (uc != 156) return 7;
  i = k(-4); u = k(2); i /= u; if (i != 32766) return 8;
  i = k(-7); l = kl(0x10002L); i %= l; if (i != -7) return 9;
  i = k(7); f = 2.5f; i += f; if (i != 9) return 10;
  c = k(0xF0); l = kl(0x10F0FL); c &= l; if (c != 0) return 11;
  i = k(1000); l = kl(-0x10000L); i -= l; if (i != 1000) return 12;
  s.a = k(0); s.b = k(5); s.c = k(9);
  s.b = ~s.b; if (s.b != 2) return 13;
  s.a = !s.a; if (s.a != 1) return 14;
  if (s.c != 9) return 15;
  s.b = -s.b; if (s.b != 6) return 16;
  s.a = !s.a; if (s.a != 0) return 17;
  if (s.c != 9 || s.b != 6) return 18;
  s.b ^= 7; if (k(s.b) != 1) return 19;
  return 0;
}
