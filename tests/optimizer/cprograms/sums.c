/* Sums and a running maximum over globals only: loops, compares and 16-bit adds. */
int total;
int best;
unsigned char n;

int main(void)
{
	total = 0;
	best = -1000;
	for (n = 0; n < 12; n++) {
		total = total + n * 3;
		if (total - 20 > best)
			best = total - 20;
	}
	return total + best;
}
