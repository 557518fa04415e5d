== status 1
== out
#line 1 "t.c"

#line 1 "inc/one.h"
one "inc/one.h" 1
#line 1 "inc/nested.h"
nested "inc/nested.h" 1
#line 1 "inc/two.h"
two
#line 1 "inc/one.h"
one "inc/one.h" 1
#line 1 "inc/nested.h"
nested "inc/nested.h" 1
#line 1 "inc/two.h"
two
#line 14 "t.c"
"t.c" 14
== err
#error cp05 t.c:8 bad #include syntax
#error cp05 t.c:9 missing '>' in #include
#error cp05 t.c:10 missing file name in #include
#error cp05 t.c:11 bad #include syntax
#error cp05 t.c:12 can't open missing.h
#error cp05 t.c:13 can't open inc
#error cp05 inc/two.h:2 missing #endif directive
