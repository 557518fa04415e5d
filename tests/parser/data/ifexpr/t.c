/* #if takes full constant expressions: the target's int of 16 bits, the usual conversions. */
#define K 5
#if (K * 2 + 1) % 4 == 3 && K << 13 == -24576
/* Kept because both tests hold: K * 2 + 1 is 11 and 11 % 4 is 3, while K << 13 is 40960, which a
   16-bit int holds as 40960 - 65536 = -24576. Precedence matters in a5: & binds before ^ and ^
   before |, so 6 & 3 | 8 ^ 1 is 2 | 9 = 11. */
a1 int arithmetic wraps at 16 bits
#endif
#if 32767 + 1 == -32768 && 32768 == 0x8000L
a2 32768 is a long
#endif
#if -1 > 1u && 0xFFFF == -1 && -1L < 1u && -1L == 0xFFFFFFFF && 0x7FFF < -1u
a3 signed against unsigned after the usual conversions
#endif
#if (K > 3 ? K - 3 : 0) == 2 && (0 ? 1 : 2) == 2
a4 conditional operator
#endif
#if !defined(NOTHING) && ~0 == -1 && (6 & 3 | 8 ^ 1) == 11
a5 bitwise and logical operators
#endif
#if sizeof(long) * 8 == 32 && sizeof(char *) == 2 && sizeof(int[3]) == 6
a6 sizeof of type names
#endif
#if 65535u + 1 == 0 && 65535 + 1 == 65536 && 0xFFFF + 1 == 0
a7 unsigned int wraps at 16 bits, decimal 65535 is a long
#endif
#if 'A' + 1 == 'B' && -7 / 2 == -3 && -7 % 2 == -1 && 7u / 2 == 3
a8 character constants and division toward zero
#endif
#if (-2147483647L - 1) / -1 == -2147483647L - 1 && 1L << 32 == 1 && 0x80000000 >> 31 == 1
a9 32-bit folding at its edges
#endif
#if 0 && 1 / 0
b1 not taken
#else
b1 a division by zero that is never evaluated is folded away
#endif
#if (1, 2)
c1 comma is no constant expression
#endif
#if 1 / 0
c2
#endif
#if 1 +
c3
#endif
#if
c4
#endif
#if K K
c5
#endif
#if (2 || 0) + (0 && 5) == 1
c6 logical operators give int
#endif
