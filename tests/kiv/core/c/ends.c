/* ends.c (exit 0): calls whose returns the debugger's frames follow however a run leaves
   them: C functions of one and two arguments, one whose last store is its last instruction
   before its return, an assembly routine whose value a C line goes on with (endsasm.s), and
   an interrupt function that a C function raises by a software interrupt once the debugger
   arms it. */
/* with: endsasm.s */
int g;
char mark;
int swis;
int armed;

int twice(int n);
void setvector(void);

int f2(int a, int b)
{
    int r;
    r = a + b;
    g = r;
    return r;
}

int f1(int c)
{
    g = c;
    return c + 1;
}

void note(char m)
{
    mark = m;
}

@interrupt void onswi(void)
{
    swis = swis + 1;
}

void raise(void)
{
    _asm("swi");
}

int main(void)
{
    int i, v;
    setvector();
    v = 0;
    for (i = 0; i < 3; i++) {
        v = v + f1(i);
        v = v + f2(300 + i, 5);
        note((char)i);
        v = twice(v) - v;
        if (armed)
            raise();
    }
    g = v;
    return v - 924;
}
