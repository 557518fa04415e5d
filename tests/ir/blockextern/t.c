/* Block-scope extern declarations that the body uses are external references; one it never
   uses is not. */
void f(void) {
  extern int e;
  extern int h(int);
  extern int unused;
  e = h(1);
}
