/* golib.c: the called side of gomain.c, in a file of its own. */
int steps;

int bump(int v)
{
	int w;
	w = v + 1;
	steps++;
	return w;
}
