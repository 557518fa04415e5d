/* regparams.c: register parameters of each size and place beside plain ones, a function
   returning a structure, a pointer and a recursion; each function changes its register
   parameters, for the debugger's reading of the values passed and the values changed; then
   an endless loop where the runs stop. */
struct pair {
    char x, y;
};

unsigned char out;
long lout;
int result;
char text[4] = "abc";

/* Called after a function changed its parameters: what it changed is in memory then. */
void touch(void)
{
    out = out + 1;
}

unsigned char pick(register unsigned char a, register unsigned char b, int c)
{
    out = a + b + (unsigned char)c;
    a = a + 1;
    b = b - 1;
    touch();
    return out + a + b;
}

int later(int a, register char b, register unsigned char c)
{
    b = b + a;
    c = c * 2;
    touch();
    return b + c;
}

long mixed(register int a, register char b, register long c, register unsigned char d, register char e)
{
    b = b + 1;
    e = e - 1;
    lout = c + a + b + d + e;
    touch();
    return lout;
}

char third(long x, register char a, register char b, register char c)
{
    a = a + b;
    c = c + a;
    touch();
    return a + c + (char)x;
}

char point(register char *p, register char k)
{
    k = k + *p;
    p = p + 1;
    touch();
    return k + *p;
}

struct pair make(register char x, register char y)
{
    struct pair r;
    x = x + 1;
    r.x = x;
    r.y = y;
    touch();
    return r;
}

int down(int k, register char n)
{
    if (n <= 1)
        return k + n;
    n = n - 1;
    return down(k + n, n) + n;
}

int main(void)
{
    int r;
    struct pair q;
    r = pick(3, 5, 7);
    r = r + later(1000, 20, 30);
    r = r + (int)mixed(-300, 40, 70000L, 200, -5);
    r = r + third(100000L, 6, 7, 8);
    r = r + point(text, 9);
    q = make(11, 12);
    r = r + down(50, 4);
    result = r + q.x + q.y;
    for (;;)
        out = out + 1;
    return 0;
}
