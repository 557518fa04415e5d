/* Pointers of the memory spaces: page-zero (@tiny) objects through one-byte pointers (one of
   them a parameter), ordinary objects through 16-bit pointers, updated in place and through
   compound assignments, bytes of an array through a pointer. Returns 0, or the number of the
   first check that failed. */
@tiny int zi;
@tiny char zc;
int gi;
long gl;
char garr[4] = {1, 2, 3, 4};
@tiny int *@tiny tp;
int *np;
@tiny long *lp;
long *nlp;
char *cp;
int sum(int @tiny *a, int *b) { return *a + *b; }
int main(void) {
  zi = -1234; zc = 7; gi = 1000; gl = 70000L;
  tp = &zi;
  if (*tp != -1234) return 1;
  *tp = 55;
  if (zi != 55) return 2;
  np = &gi;
  *np += 5;
  if (gi != 1005) return 3;
  if (sum(&zi, &gi) != 1060) return 4;
  nlp = &gl;
  if (*nlp != 70000L) return 5;
  *nlp = *nlp + 1;
  if (gl != 70001L) return 6;
  cp = garr;
  if (cp[2] != 3) return 7;
  cp[3] = zc;
  if (garr[3] != 7) return 8;
  return 0;
}
