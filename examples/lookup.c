/* lookup.c: a constant table read by index, and a switch choosing what to do with each value.
   main's value is the sum of the decoded entries. */

const unsigned char table[8] = { 3, 1, 4, 1, 5, 9, 2, 6 };

/* Maps one table entry to a weight. */
int weigh(unsigned char value)
{
	switch (value) {
	case 1:
		return 10;
	case 2:
	case 3:
		return 20;
	case 9:
		return -5;
	default:
		return value;
	}
}

int main(void)
{
	unsigned char i;
	int sum;

	sum = 0;
	for (i = 0; i < sizeof table; i++)
		sum += weigh(table[i]);
	return sum;
}
