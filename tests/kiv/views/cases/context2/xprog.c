/* xprog.c: the second context's part */
char total;
void inc(void)
{
    total++;
}
