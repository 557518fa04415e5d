/* Static initializers: strings shorter than and equal to their arrays, a string
   sizing its array, brace elision, bit-fields in one unit, char 200, unsigned into float,
   addresses and pointers. */
char shorter[5] = "abc";
char equal[3] = "abc";
char sized[] = "abc";
int partial[4] = {1, 2};
struct pair { int a, b; } pairs[2] = {1, 2, 3, 4};
int grid[2][2] = {5, 6, 7};
struct bits { unsigned x : 3; unsigned y : 5; } packed = {9, 3};
struct three { int a, b, c; } firstonly = {7};
char big = 200;
float fromu = 4000000000u;
float half = 0.5;
long minus = -2;
int *at = &partial[1];
char *text = "hi";
union u { int i; char c; } un = {0x1234};
