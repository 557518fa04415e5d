/* cprog.c: the main context's part */
char count;

void main(void)
{
    count = 3;
    do {
        inc();
        count--;
    } while (count);
}
