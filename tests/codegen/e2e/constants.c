/* Constant objects read as their values: a scale factor that makes a product a shift, a
   limit compared with, members of a constant table and structure at constant places, a
   string's characters, a constant float in arithmetic; and the same objects read through a
   variable index or a pointer, which must still find their bytes in memory. */
const int SCALE = 8;
const int N = 10;
const unsigned char LIMIT = 200;
const long BIG = 100000L;
const float HALF = 0.5f;
const int primes[6] = {2, 3, 5, 7, 11, 13};
const char word[] = "hc05";
const struct point { int x; unsigned char y; long z; } origin = {-3, 9, 70000L};
int x = 3, y;
unsigned char k = 4;
float f = 3.0f;

int scaled(int v) { return v * SCALE; }
int below(int v) { return v < N; }
int prime(unsigned char j) { return primes[j]; }
const int *table(void) { return primes; }

int main(void) {
  const int *p;
  if (scaled(x) != 24) return 1;
  if (!below(x) || below(12)) return 2;
  if (primes[4] != 11) return 3;
  if (prime(k) != 11) return 4;
  if (word[1] != 'c' || word[4] != 0) return 5;
  if (origin.x != -3 || origin.y != 9 || origin.z != 70000L) return 6;
  if (f * HALF != 1.5f) return 7;
  p = table();
  if (p[5] != 13) return 8;
  if (BIG / N != 10000L) return 9;
  if (LIMIT + k != 204) return 10;
  if (sizeof primes / sizeof primes[0] != 6) return 11;
  y = SCALE;
  if (y + N != 18) return 12;
  return 0;
}
