/* steps.c (exit 0): calls in the middle of lines and at their ends (the run-time library's
   too), a pointer argument in registers, longs, a function pointer and recursion, for the
   debugger's code lookups, entry breakpoints, functions switched off, run arguments that
   are variables, channel formats and command blocks. */
int total;
long wide;
int cells[3] = {1, 2, 3};
int (*op)(int);

void bump(int *p, int by)
{
    *p = *p + by;
}

long addl(long a, long b)
{
    return a + b;
}

int twice(int v)
{
    return v + v;
}

int fact(int n)
{
    if (n <= 1)
        return 1;
    return n * fact(n - 1);
}

int main(void)
{
    int k;
    int *q;
    q = &cells[1];
    op = twice;
    total = *q + op(3) + cells[2];
    bump(&total, 2);
    wide = addl(100000, 2);
    total = total + fact(4);
    for (k = 0; k < 3; k++)
        bump(&cells[k], k);
    return 0;
}
