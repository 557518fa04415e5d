/* pointer.c: a structure reached through a pointer, and an array of them walked by index.
   main's value is the total of the readings found in range. */

struct sensor {
	unsigned char id;
	int reading;
	int limit;
};

struct sensor sensors[3];

/* Stores a reading into the sensor the pointer names. */
void record(struct sensor *s, unsigned char id, int reading, int limit)
{
	s->id = id;
	s->reading = reading;
	s->limit = limit;
}

/* The reading when it stays within the limit, else 0. */
int inrange(const struct sensor *s)
{
	if (s->reading > s->limit)
		return 0;
	return s->reading;
}

int main(void)
{
	unsigned char i;
	int total;

	record(&sensors[0], 1, 120, 200);
	record(&sensors[1], 2, 350, 300);
	record(&sensors[2], 3, -40, 100);
	total = 0;
	for (i = 0; i < 3; i++)
		total += inrange(&sensors[i]);
	return total;
}
