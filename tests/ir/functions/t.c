/* Function declarations and definitions: a prototype definition, an old-style one, declarations. */
int add(int a, int b) { return a + b; }
int old(a, b) int a; char b; { return a; }
double half(float);
struct pair { int a, b; } makepair(void);
int (*pick(int which))(int, int);
int after;
