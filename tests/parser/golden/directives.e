== status 1
== out
/* Directives: null, unknown, malformed, #undef, redefinition rules, #error. */
A (1) B D E
after
== err
#error cp05 t.c:3 bad # syntax
#error cp05 t.c:4 bad # directive: frobnicate
#error cp05 t.c:8 can't redefine macro A
#error cp05 t.c:12 can't redefine macro B
#error cp05 t.c:13 redeclared parameter
#error cp05 t.c:14 bad macro argument syntax
#error cp05 t.c:15 bad macro argument
#error cp05 t.c:16 bad #define syntax
#error cp05 t.c:17 bad #define syntax
#error cp05 t.c:18 bad #undef syntax
#error cp05 t.c:20 can't undef macro __FILE__
#error cp05 t.c:21 can't redefine macro defined
#error cp05 t.c:22 can't redefine macro __LINE__
#error cp05 t.c:25 stop   here /* kept */ "too"
