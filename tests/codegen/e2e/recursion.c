/* Functions that call themselves: each call's frame (locals, arguments) must survive the calls
   it makes. Results worked out on the host. Returns 0, or the number of the first check that
   failed. */
int fact(int n)
{
    if (n <= 1)
        return 1;
    return n * fact(n - 1);
}

int fib(int n)
{
    int a;
    if (n < 2)
        return n;
    a = fib(n - 1);
    return a + fib(n - 2);
}

/* An accumulator: the second argument is read after the first is computed from it. */
int tri(int acc, int n)
{
    if (n == 0)
        return acc;
    return tri(acc + n, n - 1);
}

/* The arguments change places: each must be read before either is replaced. */
int gcd(int a, int b)
{
    if (b == 0)
        return a;
    return gcd(b, a % b);
}

unsigned char depth(unsigned char n, unsigned char limit)
{
    unsigned char here;
    here = n;
    if (n < limit)
        n = depth(n + 1, limit);
    if (here == 0)
        n = n + 100;
    return n;
}

long lpow(long base, unsigned char e)
{
    if (e == 0)
        return 1;
    return base * lpow(base, e - 1);
}

int main(void)
{
    if (fact(7) != 5040)
        return 1;
    if (fib(12) != 144)
        return 2;
    if (tri(0, 20) != 210)
        return 3;
    if (gcd(1071, 462) != 21)
        return 4;
    if (gcd(17, 5) != 1)
        return 5;
    if (depth(0, 10) != 110)
        return 6;
    if (lpow(3, 15) != 14348907L)
        return 7;
    return 0;
}
