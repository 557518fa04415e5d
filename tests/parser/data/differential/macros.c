#include "util.h"
#include "config.h"
int a = MIN(1, 2);
int b = MAX(MIN(1, 2), SQUARE(3));
int XCAT(var_, VERSION) = CAT(0x, 1F);
const char *s = XSTR(BUFSIZE);
const char *t = STR(a + b);
const char *u = STR("quoted \"inner\" \\ text");
const char *v = STR('c');
struct point { FIELD(int, x) FIELD(int, y) FIELD(long, z) };
int n = ARRAY_LEN(table);
int m = APPLY(INC, 5) + TWICE(INC, 6) + TWICE(SQUARE, 2);
#define foo foo + 1
int f = foo;
#define ping pong
#define pong ping
int p = ping + pong;
#define F(x) x + 1
int g = F(F(F(2)));
#define EMPTY
int EMPTY h EMPTY = 1;
#define paren (
#define LPAREN() (
int q = MIN LPAREN() 1, 2);
int r = INC
  (
    4
  );
#define CALL(fn) fn
int w = CALL(INC)(9);
#if MODE == 2 && BUFSIZE == 64 && !defined(FEATURE_B)
int mode_two;
#else
int mode_other;
#endif
#if (VERSION << 2) == 12 && (VERSION | 4) == 7 && (~VERSION & 7) == 4 && -VERSION < 0
int ops;
#endif
#ifdef MIN
int has_min;
#endif
#ifndef UNDEFINED_THING
int no_thing;
#endif
#if 0
#error not reached
#elif defined UTIL_H
int elif_taken;
#endif
#define LONG_MACRO(a, b, c, d) \
  a + \
  b + c \
  + d
int l = LONG_MACRO(1, 2, 3, 4);
/* comments /* are */ int z;
int ends;
