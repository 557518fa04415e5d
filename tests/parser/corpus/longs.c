/* 32-bit arithmetic: multiplication, division, shifts and comparisons of longs. */
unsigned long ticks;
long scale(long v, long num, long den) { return v * num / den; }
unsigned long hash(const char *s) {
  unsigned long h = 5381;
  while (*s) h = (h << 5) + h + (unsigned char)*s++;
  return h;
}
int compare(long a, long b) {
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}
void tick(void) {
  ticks++;
  if (ticks >= 0x10000UL) ticks = 0;
}
