/* recur.c (exit 0): a function that calls itself with an argument computed by a call, for the
   debugger's outer frames: their arguments and locals, a write into one, the result. */
int calls;

int half(int v)
{
    calls = calls + 1;
    return v / 2;
}

int walk(int n, int tag)
{
    int seen[2], r;
    seen[0] = n + n;
    seen[1] = tag;
    if (n == 0)
        return tag;
    r = walk(half(n), tag + 1);
    return r + seen[0] + seen[1];
}

int main(void)
{
    int t;
    t = walk(8, 1);
    if (t != 45)
        return t;
    return 0;
}
