/* Values of ?: that meet at a label from several ways: a register cleared on one way and loaded
   on another holds neither value after the join. */
unsigned ui0 = 32768u, ui1 = 14528u, ui2 = 1u, ui3 = 32769u;
int si0 = -2, si1 = 0, si2 = 128;

int main(void)
{
	if ((((1u & ui0) ? (ui2 >= 14396u) : ui1) ^ ((ui2 < ui1) >> (ui0 & 15))) != 14529u)
		return 1;
	if (((si1 ? (0 < si0) : ~si2) >> 8) != -1)
		return 2;
	if (((1u >= ui3 ? ui3 % ui3 : ui3) & ui3) != 32769u)
		return 3;
	return 0;
}
