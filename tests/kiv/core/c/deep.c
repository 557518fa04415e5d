/* deep.c (exit 0): a function that calls itself as deep as a variable says, for the debugger's
   report of a run that the run-time library stops when its frame stack is full. */
int levels = 5;
int reached;

int down(int n)
{
    int pad[3];
    pad[0] = n;
    reached = n;
    if (n == 0)
        return 0;
    pad[1] = down(n - 1);
    return pad[1] + pad[0] - n + 1;
}

int main(void)
{
    if (down(levels) != levels)
        return 1;
    return 0;
}
