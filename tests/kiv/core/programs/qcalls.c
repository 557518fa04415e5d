/* qcalls.c: calls of every shape that a source-level run passes by its short way: a leaf
   function, a function without arguments, nested calls, a recursion that ends in a nested
   call, then an endless loop where the runs stop. */
int total;
int depth;
int hist[8];

int leaf(int v)
{
    return v + 1;
}

void tick(void)
{
    total = total + 1;
}

int mid(int a)
{
    int x;
    x = leaf(a);
    tick();
    x = x + leaf(x);
    return x;
}

int rec(int n)
{
    int r;
    depth = depth + 1;
    if (n == 0)
        return mid(1);
    r = rec(n - 1);
    hist[n & 7] = r;
    return r + n;
}

int main(void)
{
    int k, s;
    s = 0;
    for (k = 0; k < 6; k++) {
        s = s + mid(k);
        s = s + rec(k);
        tick();
    }
    total = s;
    for (;;)
        depth = depth + 1;
    return 0;
}
