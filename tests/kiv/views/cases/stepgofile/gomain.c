/* gomain.c: main calls bump of golib.c three times, then spins. */
int bump(int v);
int total;

int main(void)
{
	int i;
	for (i = 0; i < 3; i++)
		total = bump(total);
	for (;;)
		total++;
	return 0;
}
