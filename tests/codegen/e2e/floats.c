/* Float arithmetic and comparisons through the run-time routines, and conversions between
   int, long and float. Returns 0, or the number of the first check that failed. */
float fa = 1.5f, fb = -2.25f;
float add(float a, float b) { return a + b; }
float sub(float a, float b) { return a - b; }
float mul(float a, float b) { return a * b; }
float div(float a, float b) { return a / b; }
float fromi(int i) { return i; }
int toi(float f) { return f; }
long tol(float f) { return f; }
long lv = 3L; int iv = -10;
int main(void) {
  if (add(fa, fb) != -0.75f) return 1;
  if (sub(fa, fb) != 3.75f) return 2;
  if (mul(fa, fb) != -3.375f) return 3;
  if (div(fb, fa) != -1.5f) return 4;
  if (!(fb < fa)) return 5;
  if (fa <= fb) return 6;
  if (fromi(-300) != -300.0f) return 7;
  if (toi(-7.9f) != -7) return 8;
  if (tol(123456.7f) != 123456L) return 9;
  if (fa * 2.0f != 3.0f) return 10;
  if (fa * 2 != 3.0f) return 11;
  if (fb + lv != 0.75f) return 12;
  if (iv * fa != -15.0f) return 13;
  if (!(iv < fb)) return 14;
  return 0;
}
