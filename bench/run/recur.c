/* recur.c: the benchmark of recursion: a function of one argument that calls itself, its
   frame saved on the run-time frame stack at each call; then spin()'s endless loop */
char total;
char i, j;
char done;

char sum(char n)
{
    if (n == 0)
        return 0;
    return n + sum(n - 1);
}

void spin(void)
{
    for (;;) i = 0;
}

void main(void)
{
    i = 20;
    do {
        j = 0;
        do {
            total = total + sum(5);
        } while (--j);
    } while (--i);
    done = 1, spin();  /* one statement: the next line after the store is spin()'s */
}
