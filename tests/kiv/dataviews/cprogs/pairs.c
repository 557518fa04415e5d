/* pairs.c: a structure, a pointer to it, a structure holding a structure and an array, an
   int array and an int, filled by nested calls and then counted in an endless loop: for the
   structure windows and the monitors. */
struct pair {
	int a;
	int b;
};
struct box {
	struct pair p;
	int v[2];
};

struct pair rr;
struct pair *pt;
struct box bx;
int arr[5];
int g;

void fill(int n)
{
	int i;
	for (i = 0; i < n; i++)
		arr[i] = i + i;
}

void setup(void)
{
	rr.a = 16706;
	rr.b = 0;
	pt = &rr;
	bx.p.a = 3;
	bx.p.b = 4;
	bx.v[0] = 5;
	bx.v[1] = 6;
	fill(5);
}

void main(void)
{
	setup();
	for (;;)
		g = g + 1;
}
