/* A chain of calls with arguments and locals in every frame: the frames on one path must not share. */
int f3(int a, int b)
{
	int t;

	t = a - b;
	return t + t;
}

int f2(int a)
{
	int u, v;

	u = a + 1;
	v = f3(u, 3);
	return u + v;
}

int f1(unsigned char n)
{
	int s;
	unsigned char k;

	s = 0;
	for (k = 0; k < n; k++)
		s = s + f2(k);
	return s;
}

int main(void)
{
	int a, b;

	a = f1(4);
	b = f3(a, 1);
	a = a + f2(b);
	return a;
}
