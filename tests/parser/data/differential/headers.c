/*
 * Exercises include guards, pasted names, nested macro calls, MAX undefined and defined again, and
 * __LINE__ after #line.
 */
#include "config.h"
#include "util.h"
#include "config.h"
#if defined(CONFIG_H) && defined UTIL_H
int guards_work = VERSION;
#endif
#define H1(x) CAT(x, _one)
#define H2(x) CAT(x, _two)
int H1(first), H2(second);
int nest = MAX(MAX(1, 2), MAX(MIN(3, 4), 5));
#undef MAX
int MAX = 1;
#define MAX(a) (a)
int after = MAX(7);
#line 200
int line = __LINE__;
