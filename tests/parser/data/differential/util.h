/*
 * Supplies function-like macros for the differential sources.
 */
#ifndef UTIL_H
#define UTIL_H
#include "config.h"
#define MIN(a, b) ((a) < (b) ? (a) : (b))
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define SQUARE(x) ((x) * (x))
#define CAT(a, b) a ## b
/* Expands its arguments before CAT pastes them: XCAT(var_, VERSION) gives var_3. */
#define XCAT(a, b) CAT(a, b)
#define STR(x) #x
#define XSTR(x) STR(x)
#define FIELD(type, name) type name;
#define ARRAY_LEN(a) (sizeof(a) / sizeof((a)[0]))
#define APPLY(f, x) f(x)
#define TWICE(f, x) f(f(x))
#define INC(x) ((x) + 1)
#endif
