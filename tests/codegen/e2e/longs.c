/* long multiply and divide with negative operands, unsigned bit-fields, a float sum. */
struct bf { unsigned a : 3; unsigned b : 5; int c : 4; };
struct bf s;
long mull(long a, long b) { return a * b; }
long divl(long a, long b) { return a / b; }
float addf(float a, float b) { return a + b; }
int main(void) {
  if (mull(-70000L, 3L) != -210000L) return 1;
  if (divl(-1000000L, 7L) != -142857L) return 2;
  s.a = 5; s.b = 17;
  if (s.a != 5) return 4;
  if (s.b != 17) return 6;
  if (addf(1.5f, 2.25f) != 3.75f) return 5;
  return 0;
}
