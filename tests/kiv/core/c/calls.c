/* calls.c (exit 0): nested calls with arguments and locals, and recursion, for the
   debugger's frames, events, monitors and run control. */
int depth;
int last;
int results[5];

int square(int n)
{
    int s;
    s = n * n;
    return s;
}

int sum(int a, int b)
{
    int total;
    total = square(a) + b;
    return total;
}

int fact(int n)
{
    int r;
    depth = depth + 1;
    if (n <= 1)
        return 1;
    r = fact(n - 1);
    return n * r;
}

int main(void)
{
    int k, t;
    for (k = 0; k < 5; k++) {
        t = sum(k, 1);
        last = t;
    }
    results[1] = last;
    depth = 0;
    t = fact(4);
    results[0] = t;
    return 0;
}
