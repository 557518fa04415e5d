/* whole.c (exit 0): globals of every kind, a loop in a function over a structure array, a
   call through a function pointer, a function without arguments, and a main that calls them
   all in a loop, for command blocks, run arguments, listings, data commands, functions
   switched off and finish. */
enum mode { idle, busy = 4, done };
struct rec { char tag; int count; long sum; float scale; };
struct bits { unsigned lo : 3; unsigned hi : 4; int sign : 3; };

char c = 'k';
signed char sc = -7;
int vals[4] = { 3, 1, 4, 1 };
long big = -70000L;
unsigned long ubig = 4000000000UL;
float ratio = 0.5f;
struct rec recs[3] = { { 'a', 1, 10L, 1.5f }, { 'b', 2, 20L, 2.5f }, { 'c', 3, 30L, 3.5f } };
struct bits flags;
enum mode state = busy;
int *vp = &vals[2];
struct rec *rp = &recs[1];
int (*fn)(int);
long total;
int result;

int add(int a, int b)
{
    return a + b;
}

int dbl(int a)
{
    return add(a, a);
}

long accumulate(struct rec *p, int n)
{
    long s;
    int i;
    s = 0;
    for (i = 0; i < n; i++) {
        s = s + p[i].sum;
        p[i].count = p[i].count + 1;
    }
    return s;
}

int apply(int x)
{
    return fn(x) + 1;
}

void mark(void)
{
    state = idle;
}

int main(void)
{
    int k;
    fn = dbl;
    for (k = 0; k < 3; k++) {
        total = total + accumulate(recs, 3);
        result = apply(k);
        vals[k] = add(result, k);
        flags.lo = k;
        state = done;
        mark();
    }
    flags.hi = 9;
    flags.sign = -2;
    return 0;
}
