/* Const objects read as their values: scalars (a product by a power of two becomes a shift),
   elements of arrays at constant indexes (past the initialized ones, 0), characters of a
   string-initialized array, members and bit-fields of a structure, an address. A union, a
   volatile object, an element at a variable index and anything under -nc are read from
   memory. A const float is also the pool entry of its value: the literal 2.5 in code reads it. */
const int SCALE = 8;
const unsigned char LIMIT = 200;
const int t[4] = {1, 2};
const char s[] = "abc";
struct rec {
  int a;
  unsigned lo : 3;
  unsigned hi : 5;
  long z;
};
const struct rec r = {-3, 5};
const union { int i; char c[2]; } u = {258};
const volatile int port = 7;
char buf[4];
char *const at = buf + 2;
const float K = 2.5f;
int x;
unsigned char i;
float f;
void reads(void) {
  x = x * SCALE;
  x = x < LIMIT;
  x = t[1] + t[3];
  x = s[1] + s[3];
  x = r.a + r.lo + r.hi + (int)r.z;
  x = u.i + u.c[1];
  x = port;
  x = t[i];
  *at = 1;
  f = f * K + 2.5f;
}
