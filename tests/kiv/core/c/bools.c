/* bools.c (exit 0): _Bool parameters and locals, each a bit of a frame byte of its own, for
   the debugger's reading of them; a global _Bool is a bit of the bit section. */
_Bool flag = 1;
int seen;

int judge(_Bool first, int n, _Bool second)
{
    _Bool a = n > 2, b = 0, c = n & 1, d = !second;
    seen = n;
    if (a) seen += 100;
    if (b) seen += 200;
    if (c) seen += 400;
    if (d) seen += 800;
    if (first) seen += 1000;
    return seen;
}

int main(void)
{
    return judge(1, 5, 0) == 2305 && judge(0, 2, 1) == 2 ? 0 : 1;
}
