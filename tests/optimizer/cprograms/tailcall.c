/* A call that ends a function becomes a jump: the argument in X:A must still be loaded for it,
   although A held another value a moment before. */
int g0, g1, g2;

void put(int v)
{
	g1 = v + 1;
}

void relay(int v)
{
	g2 = v;
	put(g0);
}

int main(void)
{
	g0 = -615;
	relay(7);
	return g1 + g2;
}
