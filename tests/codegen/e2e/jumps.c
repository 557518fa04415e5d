/* Conditional jumps whose two sides cannot both be held in registers: mixed signedness
   (both sides converted to int), a call on each side, a long against a call. Results worked
   out on the host. Returns 0, or the number of the first check that failed. */
unsigned char uc = 200;
signed char c = -3;
long big = 70000L;

int f(int x) { return x + 1; }
int g(int x) { return x * 2; }
long h(int x) { return (long)x * 10000L; }

int main(void)
{
    if (!(c < uc))
        return 1;
    if (uc < c)
        return 2;
    if (f(1) != g(1))
        return 3;
    if (f(2) == g(2))
        return 4;
    if (big < (long)f(5))
        return 5;
    if (h(7) < big)
        return 6;
    if (h(7) != big)
        return 7;
    if (h(8) <= big)
        return 8;
    return 0;
}
