/* loop.c: the benchmark: nested loops around a call, then line 23's endless loop */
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
        i = 0;
}
