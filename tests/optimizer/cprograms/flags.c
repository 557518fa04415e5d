/* A flag word tested again after its bits change between two reads, here and in a callee. */
int flags, count, r;

void setbit(int m)
{
	flags = flags | m;
}

int main(void)
{
	r = 0;
	flags = 0;
	count = 0;
	while (count < 10) {
		if (flags & 2)
			r = r + 1;
		flags = flags ^ 2;
		if (flags & 2)
			r = r + 4;
		if (count == 5)
			setbit(0x10);
		if (flags & 0x10)
			r = r + 16;
		count++;
	}
	return r + flags;
}
