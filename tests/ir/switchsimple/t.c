/* Switch simplification (the file ends with a byte selector compared as an int and constant
   selectors): cases that only break are dropped (all of them: only the selector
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
/* A constant selector: a jump to its case, the cases before it and after its break gone; a
   constant matching no case and no default: nothing remains. */
void fixed(void) {
  switch (2) { case 1: g = 1; break; case 2: g = 2; break; case 3: g = 3; break; default: g = 4; }
  switch (7) { case 1: g = 1; break; }
}
