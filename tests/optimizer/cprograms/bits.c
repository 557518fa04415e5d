/* Bit operations on a byte flag word and a 16-bit mask, with shifts in a loop. */
unsigned char flags;
unsigned int mask;
unsigned char k;

int main(void)
{
	flags = 0x5a;
	mask = 1;
	for (k = 0; k < 9; k++) {
		mask = mask << 1;
		if (flags & 1)
			flags = flags | 0x80;
		flags = flags >> 1;
	}
	flags = flags ^ 0x0f;
	return mask + flags;
}
