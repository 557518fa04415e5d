/* Calls: arguments of each size (the first in registers or in the frame), results of each
   size, calls in arguments (the receiving function's frame half filled meanwhile), a chain
   of calls whose frames the linker may share, and calls through function pointers (no
   argument or one byte, results in registers). Results worked out on the host. Returns 0, or
   the number of the first check that failed. */
int total;

char neg(char c) { return -c; }
unsigned char low(int v) { return v; }
int mix(char a, int b, long c) { return a + b + (int)(c >> 8); }
long widen(int a, int b) { return (long)a * 1000L + b; }
long first(long a, char b) { return a - b; }
int deref(int *p) { return *p; }
void bump(int by) { total = total + by; }

int inner(int x)
{
    int t;
    t = x * 3;
    return t + 1;
}

int middle(int x)
{
    int u;
    u = inner(x) + inner(x + 1);
    return u;
}

int outer(int x)
{
    int v;
    v = x;
    v = v + middle(x);
    return v;
}

int add3(int a, int b, int c)
{
    int r;
    r = a * 100;
    r = r + b * 10;
    return r + c;
}

char twice(char c) { return c + c; }
int seven(void) { return 7; }
long big(void) { return 123456L; }
char (*hp)(char) = twice;
int (*gp)(void) = seven;
long (*lp)(void) = big;

int main(void)
{
    long l;
    if (neg(5) != -5)
        return 1;
    if (low(0x1234) != 0x34)
        return 2;
    if (mix(-3, 1000, 0x12345L) != 1000 - 3 + 0x123)
        return 3;
    l = widen(-12, 345);
    if (l != -11655L)
        return 4;
    if (first(100000L, 7) != 99993L)
        return 5;
    total = 40;
    if (deref(&total) != 40)
        return 6;
    bump(2);
    bump(-50);
    if (total != -8)
        return 7;
    /* 4 + inner(4) + inner(5) = 4 + 13 + 16 */
    if (outer(4) != 33)
        return 8;
    if (add3(1, inner(0), 3) != 113)
        return 9;
    if (add3(inner(1), 2, inner(2)) != 427)
        return 10;
    if ((*hp)(21) != 42)
        return 11;
    if ((*gp)() + (*gp)() != 14)
        return 12;
    if ((*lp)() != 123456L)
        return 13;
    return 0;
}
