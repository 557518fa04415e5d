/* Arrays indexed by variables of each class: ints, longs and chars read and written, an index
   computed by a call, a sum over a loop, a local array. Returns 0, or the number of the first
   check that failed. */
int ia[6];
long la[4];
char ca[8] = {1, -2, 3, -4, 5, -6, 7, -8};
int twice(int x) { return 2 * x; }
int main(void) {
  int k, s;
  unsigned char u;
  signed char c;
  long l;
  int loc[3];
  for (k = 0; k < 6; k++) ia[k] = k * 100 - 250;
  if (ia[0] != -250 || ia[5] != 250) return 1;
  s = 0;
  for (k = 0; k < 6; k++) s += ia[k];
  if (s != 0) return 2;
  for (u = 0; u < 4; u++) la[u] = (long)u * 100000L;
  if (la[3] != 300000L) return 3;
  l = 0;
  for (c = 3; c >= 0; c--) l += la[c];
  if (l != 600000L) return 4;
  s = 0;
  for (u = 0; u < 8; u++) s += ca[u];
  if (s != -4) return 5;
  ia[twice(1)] = 77;
  if (ia[2] != 77) return 6;
  k = 1;
  ca[k + 1] = ca[k] * 3;
  if (ca[2] != -6) return 7;
  for (k = 0; k < 3; k++) loc[k] = k + 10;
  if (loc[0] + loc[1] + loc[2] != 33) return 8;
  k = 4; s = 5;
  ia[k] += ia[s];
  if (ia[4] != 400) return 9;
  la[1] = 700000L; la[2] = 7L;
  la[1] /= la[2] + 3;
  if (la[1] != 70000L) return 10;
  return 0;
}
