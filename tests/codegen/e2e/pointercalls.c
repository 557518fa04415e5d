/* Calls through function pointers: a first argument of one or two bytes in registers (a
   constant, a variable, an address, another such call's result), pointers read from a table
   with a computed index. */
int add1(int a){ return a + 1; }
char twice(char c){ return c + c; }
long lid(long x){ return x + 1; }
int neg(int *p){ return -*p; }
int (*fp)(int) = add1; char (*cp)(char) = twice; int (*np)(int *) = neg;
int (*tab[2])(int) = { add1, add1 };
int v = 300;
int k(int x) { return x; }
int main(void){ int i = k(1);
 if (fp(300) != 301) return 1;
 if (cp(21) != 42) return 2;
 if (np(&v) != -300) return 3;
 if (tab[i](k(-5)) != -4) return 4;
 if ((*fp)(fp(1)) != 3) return 5;
 if (fp(v) + fp(v) != 602) return 6;
 return 0; }
