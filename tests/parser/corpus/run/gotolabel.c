/* The smallest program of a fault the corpus found: the debug tables (-xx) name the statement
   of a goto label, whose code cg05 copies into the jump, leaving the label undefined. */
/* known fault under +debug: ca05 reports "symbol L3 not defined" */
int search(int v) {
  int i;
  for (i = 0; i < 4; i++)
    if (i == v) goto found;
  return -1;
found:
  return i;
}
int main(void) {
  if (search(2) != 2 || search(7) != -1) return 1;
  return 0;
}
