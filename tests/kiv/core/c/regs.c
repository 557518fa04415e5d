/* regs.c (exit 0): register locals and register parameters, which the compiler keeps in the
   page-zero cells of their function's frame, for the debugger's reading of them. */
int total;

int scale(register char step, int times, register unsigned char bias)
{
    register char left;
    left = step + bias;
    total = total + left * times;
    left = left - 1;
    return left;
}

int count(register char n)
{
    register char triple;
    triple = n * 3;
    if (n <= 1)
        return triple;
    return count(n - 1) + triple;
}

int main(void)
{
    register char k;
    register unsigned char mask;
    k = 5;
    mask = 0x21;
    total = scale(k, 2, 3);
    k = k + 7;
    mask = mask << 1;
    total = total + k + mask + count(3);
    return total == 7 + 12 + 0x42 + 18 ? 0 : 1;
}
