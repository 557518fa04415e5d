/* A local stored before a loop and read only in the loop's body, which the code generator
   lays out after the function's return: the store must stay. */
int sum(int n)
{
	int s, i, c;

	s = 0;
	c = 3;
	for (i = 0; i < n; i++)
		s = s + i + c;
	return s;
}

int main(void)
{
	return sum(5) - 25;
}
