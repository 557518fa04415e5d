/* Sets a global to 1, then increments it forever. */
int x;
void main(void) {
  x = 1;
  while (1)
    x++;
}
