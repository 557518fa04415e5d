== status 1
== out
/* #if takes full constant expressions: the target's int of 16 bits, the usual conversions. */
a1 int arithmetic wraps at 16 bits
a2 32768 is a long
a4 conditional operator
a5 bitwise and logical operators
a7 unsigned int wraps at 16 bits, decimal 65535 is a long
a8 character constants and division toward zero
a9 32-bit folding at its edges
b1 a division by zero that is never evaluated is folded away
c1 comma is no constant expression
c3
c5
c6 logical operators give int
== err
#error cp05 t.c:18(10) invalid function type
#error cp05 t.c:18(36) invalid function type
#error cp05 t.c:18(42) missing expression
#error cp05 t.c:18(59) invalid function type
#error cp05 t.c:18(64) invalid indirection operand
#error cp05 t.c:18(71) invalid constant expression
#error cp05 t.c:35(9) invalid constant expression
#error cp05 t.c:38(8) zero divide
#error cp05 t.c:41(6) missing expression
#error cp05 t.c:44 missing expression
#error cp05 t.c:44 bad #if expression
#error cp05 t.c:47 incomplete #if expression
