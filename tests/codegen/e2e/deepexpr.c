/* A product nested in a difference forty times: each product needs the registers that the
   difference beside it holds, so each level tries several evaluation orders. The generator
   bounds that search, so the code comes in a time that grows with the expression's size,
   and the nested expression gives what the loop gives. */
int i, j;

int nested(void) { return i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i*(j-i)))))))))))))))))))))))))))))))))))))))); }

int looped(void) {
  int r = i;
  int k;
  for (k = 0; k < 40; ++k) r = i * (j - r);
  return r;
}

int main(void) {
  i = 3;
  j = 7;
  if (nested() != looped()) return 1;
  i = -2;
  j = 5;
  if (nested() != looped()) return 2;
  return 0;
}
