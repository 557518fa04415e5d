== status 1
== out
#line 1 "t.c"

#line 3 "t.c"
2+1+1
#line 5 "t.c"
foo + 1
#line 8 "t.c"
a b
#line 10 "t.c"
"abc" "a  +  b" "\"x\\n\" '\\''" "\"
#line 12 "t.c"
x1 +- 12.5e // rest of line
#line 14 "t.c"
abc
#line 16 "t.c"
g G(1) G
#line 18 "t.c"
H()
[1] [(1,2)]
#line 21 "t.c"
two(1)
two(,2)
<(a,b)|[c>
3+1
#line 26 "t.c"
4+1
#line 28 "t.c"
5+1
#line 31 "t.c"
# y
#line 33 "t.c"
## 1
#line 35 "t.c"
1
"Dec 14 2026" "12:00:00" 1 "68HC05" 36
#line 38 "t.c"
[] []
#line 40 "t.c"
7+1 "z"
#line 42 "t.c"
 x
#line 44 "t.c"
(1)
#line 46 "t.c"
first second
#line 49 "t.c"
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
