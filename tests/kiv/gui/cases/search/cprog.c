/* cprog.c: a small program as the compiler would debug it */
char count;
char total;

void inc(void)
{
    total++;
}

void main(void)
{
    count = 3;
    do {
        inc();
        count--;
    } while (count);
}
