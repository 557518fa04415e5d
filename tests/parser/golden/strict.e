== status 1
== out
/* -sa: '//' is not a comment, numbers with signs, sizeof and extra tokens. */
a // b
one number
sizeof is a name
== err
#error cp05 t.c:3(6) missing expression
#error cp05 t.c:3 incomplete #if expression
#error cp05 t.c:5(4+6) bad integer constant 
#error cp05 t.c:10(10) invalid function type
#error cp05 t.c:10(19) invalid constant expression
#error cp05 t.c:15 unexpected token
#error cp05 t.c:16 unexpected token
#error cp05 t.c:17 unexpected token
