/* loop.c: the benchmark's program, as the compiler would debug it */
char total;
char i, j, k;

void tick(void)
{
    total++;
}

void main(void)
{
    i = 40;
    do {
        j = 0;
        do {
            k = 0;
            do {
                tick();
            } while (--k);
        } while (--j);
    } while (--i);
    for (;;)
        ;
}
