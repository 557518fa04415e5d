/* Comments and line ends under -cr: #line marks, kept spacing. */
int a; /* a comment
that spans
three lines */ int b;
// a whole-line comment
int c;  /* two */  /* comments */ int d;
#include "h.h"
int e;
#define X /* starts here
and ends here */ 42
X
