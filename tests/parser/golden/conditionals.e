== status 1
== out
/* Conditional groups: chains, nesting, skipped groups, operators, sizeof. */
a1
b3
c3
d1
d3
d4
e1
e2
e3
e4 int arithmetic is 16 bits
e5 unsigned int meets int
e6
e7
f1
== err
#error cp05 t.c:59(6) missing expression
#error cp05 t.c:61 incomplete #if expression
#error cp05 t.c:63(8) zero divide
#error cp05 t.c:65 bad #else
#error cp05 t.c:66 bad #endif
#error cp05 t.c:69 bad #else
#error cp05 t.c:70 bad #else
#error cp05 t.c:72 bad #ifdef syntax
#error cp05 t.c:74 bad #ifndef syntax
