/* Directives: null, unknown, malformed, #undef, redefinition rules, #error. */
#
# 12
#frobnicate now
#define A 1
#define A 1
#define A   1
#define A 2
#define A  /* comment */ 1
#define B(x) (x)
#define B(y) (y)
#define B (x)
#define C(x,x) x
#define D(x y) x
#define E(1) x
#define
#define 3
#undef
#undef A extra
#undef __FILE__
#define defined 1
#define __LINE__ 2
#undef NEVER_DEFINED
A B(1) B D E
#error stop   here /* kept */ "too"
#if 0
#frobnicate
#define "bad"
'unbalanced
#error not shown
#endif
after
