== status 0
== out
#line 1 "t.c"

int a;

 int b;

int c;  int d;
#line 1 "h.h"
int in_header;
#line 8 "t.c"
int e;
#line 11 "t.c"
42
== err
