/* Twelve consecutive char cases make one jump table; an int switch a compare list; a switch of
   one case and one of cases sharing a statement. */
int g;
void bytes(char c) {
  switch (c) {
    case 0: g = 10; break;
    case 1: g = 11; break;
    case 2: g = 12; break;
    case 3: g = 13; break;
    case 4: g = 14; break;
    case 5: g = 15; break;
    case 6: g = 16; break;
    case 7: g = 17; break;
    case 8: g = 18; break;
    case 9: g = 19; break;
    case 10: g = 20; break;
    case 11: g = 21; break;
  }
}
void words(int v) {
  switch (v) {
    case -300: g = 1; break;
    case 1000: g = 2;
    case 7:
    case 8: g = 3; break;
    default: g = 4;
  }
}
void one(int v) {
  switch (v) {
    case 3: g = 5; break;
  }
}
