/* tail.c (exit 9): a function that ends in a call, and a last function that never returns,
   whose end the next module (the run-time library's byte fetch) follows. */
unsigned char table[4] = {2, 3, 4, 5}, *row = table;

int sum(void)
{
    unsigned char k;
    int s = 0;
    for (k = 0; k < 4; k++)
        s += row[k];
    return s - 5;
}

int main(void)
{
    return sum();
}

void hang(void)
{
    for (;;)
        table[0]++;
}
