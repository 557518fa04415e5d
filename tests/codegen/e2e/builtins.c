/* Builtin functions: written in line as the run-time library's macros (instructions without
   operands, bit set and clear in page zero) and the carry flag read as a value. Returns 0,
   or the number of the first check that failed. */
@builtin void nop(void);
@builtin void sec(void);
@builtin void clc(void);
@builtin void sei(void);
@builtin void cli(void);
@builtin unsigned char carry(void);
@builtin void bset(char, char);
@builtin void bclr(char, char);

@tiny unsigned char flags;
@tiny unsigned char bits[2];

unsigned char carried(int set)
{
    if (set)
        sec();
    else
        clc();
    return carry();
}

int main(void)
{
    unsigned char c;
    flags = 0x10;
    nop();
    bset(0, flags);
    bset(7, flags);
    if (flags != 0x91)
        return 1;
    bclr(4, flags);
    if (flags != 0x81)
        return 2;
    bset(2, bits[1]);
    bset(6, bits[0]);
    bclr(6, bits[0]);
    if (bits[1] != 4 || bits[0] != 0)
        return 3;
    sei();
    cli();
    if (carried(1) != 1)
        return 4;
    if (carried(0) != 0)
        return 5;
    sec();
    c = carry();
    clc();
    c = c + carry();
    if (c != 1)
        return 6;
    return 0;
}
