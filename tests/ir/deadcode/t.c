/* Constant tests: while(0) and for(;0;) disappear (the first expression of the for stays),
   unless a label inside them is the target of a goto; if(1) keeps its then part and if(0) its
   else part; a for whose first test is known to hold skips it. */
int g;
void dead(int n) {
  int i;
  while (0) g = 1;
  for (g = 2; 0; g++) g = 3;
  if (1) g = 4; else g = 5;
  if (0) g = 6; else g = 7;
  if (n) goto inside;
  while (0) {
  inside:
    g = 8;
    if (g) continue;
    g = 9;
  }
  for (i = 0; i < 10; i++) g += i;
  for (i = 10; i < 10; i++) g = 10;
}
