/* The second unit of statics.c: a static function and a static counter of the same names as
   the first unit's, a static function reached through a pointer. */
static int count;

static long helper(long v)
{
    long w;
    w = v << 4;
    count = count + 1;
    return w + 7;
}

static int viaptr(int v)
{
    int k;
    k = (int)helper((long)v);
    return k;
}

int second(int v)
{
    return (int)helper((long)v);
}

int secondcount(void)
{
    return count;
}

int (*secondfn(void))(int)
{
    return viaptr;
}
