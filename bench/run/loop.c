/* loop.c: the benchmark: nested loops around a call of a function without arguments, then
   spin()'s endless loop */
char total;
char i, j, k;
char done;

void tick(void)
{
    total++;
}

void spin(void)
{
    for (;;) i = 0;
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
    done = 1, spin();  /* one statement: the next line after the store is spin()'s */
}
