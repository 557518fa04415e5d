== status 0
== out
/* Comments and line ends under -cr: #line marks, kept spacing. */
int a; /* a comment
that spans
three lines */ int b;
// a whole-line comment
int c;  /* two */  /* comments */ int d;
int in_header;
int e;
42
== err
