/* values.c: variables that value events watch, changed by C, in one byte of a wider variable,
   through a pointer, by assembly and by an interrupt function; then an endless loop where the
   runs stop. */
int wide;
long big;
char flag;
char *where;
char ticks;

@interrupt void tick(void)
{
    ticks = ticks + 1;
}

void setflag(void)
{
#asm
    lda #7
    sta _flag
#endasm
}

void main(void)
{
    char n;
    where = &flag;
    for (n = 0; n < 4; n++) {
        wide = wide + 1;
        big = big + 256;
        *where = n;
        setflag();
        wide = wide + 0;
    }
    for (;;)
        n = ticks;
}
