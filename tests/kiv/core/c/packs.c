/* packs.c (exit 0): with -pb, _Bool locals packed eight to a byte: nine of one block (the
   ninth starts a second byte) and one alone in a block of its own, which keeps its byte. */
/* options: -ppb */
int seen;

int pack(int n)
{
    _Bool b0 = n & 1, b1 = n & 2, b2 = n & 4, b3 = n & 8, b4 = n & 16, b5 = n & 32, b6 = n & 64,
          b7 = n & 128, b8 = n & 256;
    seen = b0 + b1 * 2 + b2 * 4 + b3 * 8 + b4 * 16 + b5 * 32 + b6 * 64 + b7 * 128 + b8 * 256;
    if (n) {
        _Bool alone = n > 300;
        seen += alone * 1000;
    }
    return seen;
}

int main(void)
{
    return pack(0x1A5) == 1421 && pack(0x5A) == 0x5A ? 0 : 1;
}
