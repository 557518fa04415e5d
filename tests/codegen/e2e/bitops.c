/* _Bool variables in compound assignments (&= |= ^= with values, ++ and --), set from &&,
   relations, longs, conditional values and calls, copied into and out of structure members,
   as a loop's condition, and at a fixed address (bit 3 of a byte also named as a whole).
   Returns 0, or the number of the first check that failed. */
_Bool a = 1, b, c;
int x = 5;
long y = 0;
struct s { _Bool f; _Bool g; int n; } st;
volatile _Bool port3 @0x10:3;
volatile unsigned char port @0x10;
_Bool ret(int v) { return v > 3; }
int main(void) {
  b = a && x;            if (!b) return 1;
  c = x > 7;             if (c) return 2;
  c |= a;                if (!c) return 3;
  c &= 0;                if (c) return 4;
  b = ret(x);            if (!b) return 5;
  b = ret(1);            if (b) return 6;
  c = y;                 if (c) return 7;
  st.f = a; st.g = !a;   if (!st.f || st.g) return 8;
  b++;                   if (!b) return 9;
  b++;                   if (!b) return 10;
  x = 0; while (a) { a = x++ < 3; }  if (x != 4) return 11;
  c = a ? 1 : 0;         if (c) return 12;
  b = a | c;             if (b) return 13;
  b = a ^ 1;             if (!b) return 14;
  c &= b;                if (c) return 15;
  c |= b;                if (!c) return 16;
  b--;                   if (b) return 17;
  port = 0; port3 = 1;   if (port != 8) return 18;
  port3 = !port3;        if (port) return 19;
  port = 0xF7;           if (port3) return 20;
  port = 0x08;           if (!port3) return 21;
  return 0;
}
