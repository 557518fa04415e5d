/* Bytes read again after stores, increments, stores through an index and calls that change them. */
unsigned char x, y, w;
unsigned char table[4];

void bump(void)
{
	x = x + 3;
}

unsigned char twice(unsigned char v)
{
	return v + v;
}

int main(void)
{
	unsigned char a, b, c, i;

	x = 5;
	a = x;
	x = 9;
	b = x;
	x++;
	c = x;
	bump();
	a = a + x;
	table[1] = 7;
	i = 1;
	table[i] = 11;
	b = b + table[1];
	y = twice(x);
	w = y;
	w++;
	if (a != 18)
		return 1;
	if (b != 20)
		return 2;
	if (c != 10)
		return 3;
	if (w != 27)
		return 4;
	return 0;
}
