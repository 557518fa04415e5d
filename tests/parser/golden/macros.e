== status 1
== out
/* Macros: nesting, self reference, # and ##, arguments, predefined names. */
2+1+1
foo + 1
a b
"abc" "a  +  b" "\"x\\n\" '\\''" "\"
x1 +- 12.5e // rest of line
abc
g G(1) G
H()
[1] [(1,2)]
two(1)
two(,2)
<(a,b)|[c>
3+1
4+1
5+1
# y
## 1
1
"Dec 14 2026" "12:00:00" 1 "68HC05" 36
[] []
7+1 "z"
 x
(1)
first second
LAST(
== err
#error cp05 t.c:10 unbalanced " in string constant
#error cp05 t.c:18 missing argument for macro H
#error cp05 t.c:19 too many arguments for macro H
#error cp05 t.c:21 missing argument for macro two
#error cp05 t.c:22 missing argument for macro two
#error cp05 t.c:23 too many arguments for macro two
#error cp05 t.c:31 bad # argument in macro bad
#error cp05 t.c:33 missing ## argument in macro lead
#error cp05 t.c:35 missing ## argument in macro trail
#error cp05 t.c:49 bad invocation of macro LAST
