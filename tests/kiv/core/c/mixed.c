/* mixed.c (exit 0): C beside assembly (mixasm.s): a C function that calls an assembly routine
   and, when the debugger arms it, raises a software interrupt whose handler is assembly; a
   function that calls itself and a plain one called twice, for the frames at the returns from
   assembly and at the entries of functions, before their locals are set up. */
/* with: mixasm.s */
int count;
int armed;
int swis;

void donop(void);
void trap(void);
void setvector(void);

int work(int n)
{
    int s;
    s = n + 1;
    donop();
    s = s + count;
    if (armed)
        trap();
    s = s + swis;
    return s;
}

int fact(int n)
{
    int r;
    r = n;
    if (n <= 1)
        return 1;
    return r * fact(n - 1);
}

int plain(int a)
{
    int b;
    b = a + 2;
    return a + b;
}

int main(void)
{
    int t;
    setvector();
    t = work(5);
    t = t + fact(5);
    t = t + plain(1);
    t = t + plain(4);
    return t - 140;
}
