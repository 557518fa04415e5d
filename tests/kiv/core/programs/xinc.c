/* xinc.c: a function built for the second execution context */
extern char total;
void inc(void)
{
    total++;
}
