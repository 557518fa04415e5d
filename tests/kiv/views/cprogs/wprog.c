/* wprog.c: a program for the windows as a user meets them: a counter of fill's steps, calls
   two deep (main, then fill or average), and a local that scale keeps in its argument's place. */
#define N 10
int counter;
unsigned char table[N];
int total;

void fill(int n)
{
	unsigned char i;
	for (i = 0; i < n; i++) {
		table[i] = i * 3;
		counter++;
	}
}

int average(void)
{
	int sum;
	unsigned char i;
	sum = 0;
	for (i = 0; i < N; i++)
		sum = sum + table[i];
	return sum / N;
}

int scale(int v, unsigned char k)
{
	int r;
	r = v * k;
	return r + 1;
}

int main(void)
{
	fill(N);
	total = average();
	total = scale(total, 3);
	return total;
}
