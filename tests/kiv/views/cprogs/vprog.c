/* vprog.c (exit 46): records chained in a table and weighed by a function that multiplies,
   a run-time routine, for the source and data views. Its lines are indented with tabs. */
#define NREC 3
#define SCALE 5
typedef unsigned char byte;
struct rec {
	int key;
	byte flags;
	struct rec *next;
};

struct rec table[NREC];
struct rec *cur;
int total;

int weigh(int k, byte flags)
{
	int w;
	w = k * SCALE;
	if (flags)
		w = w + 1;
	k = w;
	return w;
}

void chain(void)
{
	int i;
	for (i = 0; i < NREC - 1; i++)
		table[i].next = &table[i + 1];
	cur = &table[0];
}

int main(void)
{
	int k;
	chain();
	for (k = 0; k < NREC; k++) {
		table[k].key = k + 2;
		table[k].flags = k & 1;
	}
	while (cur) {
		total = total + weigh(cur->key, cur->flags);
		cur = cur->next;
	}
	return total;
}
