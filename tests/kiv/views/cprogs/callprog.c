/* callprog.c: nested calls over a table and a struct, for the views that follow each stop:
   main calls add, then fill, which calls add for every entry, then twice; then it spins. */
struct pair {
	int a;
	int b;
};
int table[6];
struct pair last;
int spins;

int add(int a, int b)
{
	int s;
	s = a + b;
	return s;
}

void fill(int n)
{
	unsigned char i;
	for (i = 0; i < 6; i++)
		table[i] = add(i, n);
	last.a = table[5];
}

int twice(int v)
{
	int w;
	w = v + v;
	return w;
}

int main(void)
{
	int t;
	t = add(2, 4);
	fill(t);
	last.b = twice(t);
	for (;;)
		spins++;
	return 0;
}
