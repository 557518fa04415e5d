/* Macros: nesting, self reference, # and ##, arguments, predefined names. */
#define F(x) x+1
F(F(2))
#define foo foo + 1
foo
#define a b
#define b a
a b
#define str(s) #s
str(abc) str( a  +  b ) str("x\n" '\'') str(\)
#define cat(x, y) x ## y
cat(x, 1) cat(+, -) cat(1, 2.5e) cat(/, /) rest of line
#define cat3(x, y, z) x ## y ## z
cat3(a, b, c)
#define G() g
G() G(1) G
#define H(a) [a]
H()
H(1,2) H((1,2))
#define two(p, q) <p|q>
two(1)
two(,2)
two((a,b),[c,d])
F
(3)
F (4)
#define fp F
fp(5)
#define hash #
#define bad(x) # y
bad(1)
#define lead(x) ## x
lead(1)
#define trail(x) x ##
trail(1)
__DATE__ __TIME__ __STDC__ __TRGT__ __LINE__
#define E
[E] [E E]
#define call(f, x) f(x)
call(F, 7) call(str, z)
#define empty()
empty() x empty ()
#define obj (1)
obj
#define LINES(a, b) a b
LINES(first,
      second)
#define LAST(x) x
LAST(
