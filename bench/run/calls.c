/* calls.c: the benchmark of calls with arguments: nested loops around calls of functions of
   one and two arguments, a call every few instructions; then spin()'s endless loop */
char total;
char i, j, k;
char done;

char twice(char v)
{
    return v + v;
}

void add(char a, char b)
{
    total = total + a + b;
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
            k = 0;
            do {
                add(twice(k), j);
            } while (--k);
        } while (--j);
    } while (--i);
    done = 1, spin();  /* one statement: the next line after the store is spin()'s */
}
