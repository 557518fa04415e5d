/* leaf.c (exit 6): a function without arguments called again and again, for the stack
   window's entries of calls that a run passes without stopping and of one that it stops in. */
unsigned char total;

void tick(void)
{
    total++;
    total++;
}

int main(void)
{
    unsigned char k;
    for (k = 0; k < 3; k++)
        tick();
    return total;
}
