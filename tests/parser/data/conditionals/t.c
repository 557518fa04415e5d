/* Conditional groups: chains, nesting, skipped groups, operators, sizeof. */
#define ONE 1
#if 1
/* Marker words such as a1 show which group was kept. Here the first condition is 1, so a1 stays
   and the #elif 1 after it is skipped although it is true. Further down, 32767 + 1 < 0 holds in a
   16-bit int, which keeps e4. */
a1
#elif 1
a2
#else
a3
#endif
#if 0
b1
#elif 0
b2
#else
b3
#endif
#if 0
# if 1
c1
# else
c2
# endif
#elif ONE
c3
#endif
#ifdef ONE
d1
#endif
#ifndef ONE
d2
#endif
#ifdef __FILE__
d3
#endif
#ifdef defined
d4
#endif
#if defined ONE && defined(ONE) && !defined(TWO)
e1
#endif
#if UNDEFINED_NAME == 0 && (2 + 3 * 4 == 14) && (7 / 2 == 3) && (-7 % 3 == -1)
e2
#endif
#if sizeof(int) == 2 && sizeof(long) == 4 && sizeof(char *) == 2 && sizeof(unsigned char) == 1
e3
#endif
#if 32767 + 1 < 0
e4 int arithmetic is 16 bits
#endif
#if 0xFFFF == -1
e5 unsigned int meets int
#endif
#if 65536 > 0 && 1 ? 2 : 3
e6
#endif
#if (1 << 4) == 16 && (~0 == -1) && (0x10 | 1) == 17 && (3 ^ 1) == 2 && (6 & 3) == 2
e7
#endif
#if 1 +
#endif
#if 1 2
#endif
#if 1 / 0
#endif
#else
#endif
#if 1
#else
#elif 1
#else
#endif
#ifdef 3
#endif
#ifndef
#endif
#if 0
#if garbage (((
#endif
#else
f1
#endif
