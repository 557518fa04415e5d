/* Floating point: conversions, sums and a square root by Newton's method. */
float samples[4] = {1.5, 2.25, -0.5, 4};
float mean(void) {
  float s = 0;
  int i;
  for (i = 0; i < 4; i++) s += samples[i];
  return s / 4;
}
float root(float x) {
  float r = x;
  int i;
  if (x <= 0) return 0;
  for (i = 0; i < 20; i++) r = (r + x / r) / 2;
  return r;
}
int rounded(float f) { return (int)(f + 0.5); }
