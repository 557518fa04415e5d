/* chains.c: calls whose returns the debugger's frames must follow, checked against the call
   chain on the 68HC05's stack: an interrupt function that keeps the run-time cells and puts
   them back after its end (t3) and one that does not (t1), both raised by a software
   interrupt from a call; a function that calls itself, after whose calls the run-time
   library takes its frame back (c_fpop); a function that returns a structure; calls five
   deep with int, long, char, structure and pointer arguments, whose values the caller
   converts by the library (c_xtol) right after the return; and C calling assembly calling
   C. main returns 0. */
struct pt {
    int x;
    char y;
};

int cnt;
int lim = 3;
int v = 5;
char swis;
long total;
int armed = 1;
struct pt made;

@interrupt void t3(void)
{
    cnt = v + (v >> 1) + lim;
}

@interrupt void t1(void)
{
    swis = swis + 1;
}

void raise(void)
{
    _asm("swi");
}

void arm3(void)
{
#asm
    lda #high(_t3)
    sta $3ffc
    lda #low(_t3)
    sta $3ffd
#endasm
}

void arm1(void)
{
#asm
    lda #high(_t1)
    sta $3ffc
    lda #low(_t1)
    sta $3ffd
#endasm
}

int poke(int n)
{
    int z;
    z = n * 2;
    if (armed)
        raise();
    z = z + cnt;
    return z;
}

int sum(int n, int w)
{
    int s;
    if (n == 0)
        return w;
    s = sum(n - 1, w) + n;
    return s;
}

struct pt mk(int x, char y)
{
    struct pt r;
    r.x = x + 1;
    r.y = y;
    return r;
}

int d5(int *q)
{
    int k;
    k = *q + 1;
    return k;
}

int d4(struct pt p)
{
    int j;
    j = p.x;
    j = j + d5(&j);
    return j;
}

long d3(char c)
{
    long r;
    struct pt p;
    p.x = c;
    p.y = c;
    r = d4(p);
    return r + c;
}

long d2(long b)
{
    long t;
    t = d3((char)b) + b;
    return t;
}

int d1(int a)
{
    long u;
    u = d2(a + 100000L);
    return (int)(u - 100000L);
}

int back(int b)
{
    int m;
    m = b + 7;
    return m;
}

#asm
    xdef _viaasm
_viaasm:
    lda #2
    clrx
    jsr _back
    rts
#endasm

int viaasm(void);

int main(void)
{
    int i, z;
    z = 0;
    arm3();
    for (i = 0; i < 2; i++) {
        z = z + poke(i + 5);
        z = z + sum(4, 2);
        made = mk(i, 'a');
        z = z + d1(i);
        z = z + viaasm();
    }
    arm1();
    z = z + poke(1);
    total = z;
    return 0;
}
