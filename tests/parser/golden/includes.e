== status 1
== out
/* Includes: quotes, angle brackets, a macro name, errors, nesting. */
one "inc/one.h" 1
nested "inc/nested.h" 1
two
one "inc/one.h" 1
nested "inc/nested.h" 1
two
"t.c" 14
== err
#error cp05 t.c:8 bad #include syntax
#error cp05 t.c:9 missing '>' in #include
#error cp05 t.c:10 missing file name in #include
#error cp05 t.c:11 bad #include syntax
#error cp05 t.c:12 can't open missing.h
#error cp05 t.c:13 can't open inc
#error cp05 inc/two.h:2 missing #endif directive
