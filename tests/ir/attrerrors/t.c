/* The faults of #pragma attribute and of declarations that meet one. */
#pragma attribute char cell
#pragma attribute long cell
char taken;
#pragma attribute char taken
#pragma attribute 5
#pragma attribute int
#pragma attribute char @far counter
char @near counter;
#pragma attribute int f(int, int)
long f(int, int);
#pragma attribute int g(int, int)
int g();
#pragma attribute int h(int, int)
int h(int);
