/* Calls without parameters or locals: each function works on globals. */
int acc;
unsigned char steps;

void step(void)
{
	acc = acc * 2 + 1;
	steps++;
}

int main(void)
{
	acc = 3;
	steps = 0;
	while (acc < 500)
		step();
	return acc - steps;
}
