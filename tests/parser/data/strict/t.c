/* -sa: '//' is not a comment, numbers with signs, sizeof and extra tokens. */
a // b
#if 1 // a comment unless strict
#endif
#if 0x1e+1 == 31
three tokens
#else
one number
#endif
#if sizeof(int) == 2
sizeof works
#else
sizeof is a name
#endif
#ifdef X extra
#endif extra
#undef Y extra
