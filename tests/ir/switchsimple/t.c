/* Switch simplification: cases that only break are dropped (all of them: only the selector
   stays, and nothing when it has no effect); a default that does something keeps them; a
   switch of only a default runs its body; a break inside a loop of a case is the loop's. */
int g;
int f(void);
void simple(int v) {
  switch (v) { case 1: break; case 2: break; }
  switch (f()) { case 1: break; default: break; }
  switch (v) { case 1: break; case 2: g = 2; break; case 3: g = 3; break; }
  switch (v) { case 1: break; case 2: g = 2; break; default: g = 4; }
  switch (v) { default: g = 5; break; }
  switch (v) { case 1: while (g) { case 2: break; } g = 6; break; case 3: g = 7; }
}
/* An unsigned char selector with the case 300 is compared as an int. */
void wide(unsigned char u) {
  switch (u) { case 44: g = 8; break; case 300: g = 9; break; }
}
