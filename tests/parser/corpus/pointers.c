/* Pointers: strings, walking arrays, pointer differences, pointers to functions. */
char message[] = "hello";
int length(const char *s) {
  const char *p = s;
  while (*p) p++;
  return (int)(p - s);
}
void copy(char *to, const char *from) {
  while ((*to++ = *from++) != 0) {
  }
}
int twice(int v) { return v * 2; }
int apply(int (*fn)(int), int v) { return fn(v); }
int run(void) {
  char buf[8];
  copy(buf, message);
  return apply(twice, length(buf));
}
