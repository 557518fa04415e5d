/* counter.c: counts events into a byte and toggles an output bit every eight counts.
   A delay loop stands in for the time between events; main's value is the last count. */

unsigned char count;
unsigned char output;

/* Waits for roughly `ticks` times the loop's length. */
void delay(unsigned char ticks)
{
	unsigned char i;

	for (i = 0; i < ticks; i++)
		;
}

int main(void)
{
	int round;

	count = 0;
	output = 0;
	for (round = 0; round < 20; round++) {
		delay(10);
		count++;
		if ((count & 7) == 0)
			output = output ^ 1;
	}
	return count + output * 100;
}
