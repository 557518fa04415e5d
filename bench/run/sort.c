/* sort.c: the second benchmark, ordinary code: a table filled from a pseudo-random sequence and
   bubble-sorted, 200 times; then spin()'s endless loop */
unsigned char table[32];
unsigned char seed;
unsigned char i;
char done;

void fill(void)
{
    unsigned char n;
    for (n = 0; n < 32; n++) {
        seed = seed * 5 + 17;
        table[n] = seed;
    }
}

void sort(void)
{
    unsigned char a, b, t;
    for (a = 0; a < 31; a++)
        for (b = 0; b < 31 - a; b++)
            if (table[b] > table[b + 1]) {
                t = table[b];
                table[b] = table[b + 1];
                table[b + 1] = t;
            }
}

void spin(void)
{
    for (;;) i = 0;
}

void main(void)
{
    for (i = 0; i < 200; i++) {
        fill();
        sort();
    }
    done = 1, spin();  /* one statement: the next line after the store is spin()'s */
}
