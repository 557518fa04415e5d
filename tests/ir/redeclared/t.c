/* Redeclarations: compatible ones merge, the others are refused. */
extern int arr[];
int arr[10];
int f();
int f(int, char);
typedef int word;
int word;
int v;
long v;
static int w;
int same;
static int same;
char at @ 0x50;
char at;
int g(int a, int a);
int near2 @ 0x300;
