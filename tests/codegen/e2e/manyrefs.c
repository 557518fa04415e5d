/* 1,200 conditional gotos to one label, in one function: the optimizer keeps every reference
   a label has (it once stopped at a thousand with "bad branch label"). */
unsigned char g, v;
#define G(i) if (g == (i) % 200) goto out;
#define G10(i) G(i) G(i + 1) G(i + 2) G(i + 3) G(i + 4) G(i + 5) G(i + 6) G(i + 7) G(i + 8) G(i + 9)
#define G100(i) G10(i) G10(i + 10) G10(i + 20) G10(i + 30) G10(i + 40) G10(i + 50) G10(i + 60) G10(i + 70) G10(i + 80) G10(i + 90)
void f(void) {
  G100(0) G100(100) G100(200) G100(300) G100(400) G100(500)
  G100(600) G100(700) G100(800) G100(900) G100(1000) G100(1100)
  v = 1;
  return;
out:
  v = 2;
}
int main(void) {
  g = 150;
  f();
  if (v != 2) return 1;
  g = 250;
  f();
  if (v != 1) return 2;
  return 0;
}
