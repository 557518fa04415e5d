/* leaves.c: calls of functions that call nothing, whose frames a source-level run lets wait
   while it passes their lines: one whose loop passes more of its lines than the run keeps
   for a frame not yet made, with arguments of several sizes that lie apart, and one of many
   plain lines; then an endless loop where the runs stop. */
struct pair {
    int a;
    char b;
};

int total;
long wide;
struct pair pr;

int walk(char n, long step, struct pair p, char last)
{
    int s;
    s = p.b;
    while (n) {
        s = s + p.a;
        n = n - 1;
    }
    wide = wide + step;
    return s + last;
}

char mix(char a, int b)
{
    char c;
    c = a + 1;
    total = total + c;
    c = c + b;
    total = total - a;
    wide = wide + c;
    return c;
}

int main(void)
{
    int k;
    pr.a = 5;
    pr.b = 2;
    for (k = 0; k < 6; k++) {
        total = total + walk(k, 70000L + k, pr, 7);
        total = total + mix(k, total);
    }
    for (;;)
        total = total + 1;
    return 0;
}
