/* Static functions and static data of one name in two units (the other is units/statics2.c):
   each unit's calls reach its own function, with a frame of its own, whether the linker lays
   the frames out or each unit allocates them; a static function that calls another static
   one, and one whose address is taken. Results worked out on the host. Returns 0, or the
   number of the first check that failed. */
/* e2e units: units/statics2.c */
static int count;

static int helper(int a, int b)
{
    int t;
    t = a * 3;
    count = count + 1;
    return t - b;
}

static int twice(int v)
{
    int w;
    w = helper(v, 0);
    return w + helper(v, 1);
}

int second(int v);
int secondcount(void);
int (*secondfn(void))(int);

int main(void)
{
    int x, y;
    int (*f)(int);
    x = helper(5, 1);
    if (x != 14)
        return 1;
    y = second(x);
    if (y != 231)
        return 2;
    if (twice(2) != 11)
        return 3;
    if (count != 3)
        return 4;
    if (secondcount() != 1)
        return 5;
    f = secondfn();
    if (f(3) != 55)
        return 6;
    if (secondcount() != 2)
        return 7;
    return 0;
}
