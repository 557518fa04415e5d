/* The smallest program of a fault the corpus found: a float compared with an integer constant
   (the parser leaves the constant an integer, as it does for 0). */
float x = 2;
int main(void) {
  if (x <= 1) return 1;
  if (!x) return 2;
  return 0;
}
