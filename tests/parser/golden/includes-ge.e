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
t.c:8:1: bad #include syntax
t.c:9:1: missing '>' in #include
t.c:10:1: missing file name in #include
t.c:11:1: bad #include syntax
t.c:12:1: can't open missing.h
t.c:13:1: can't open inc
inc/two.h:2:1: missing #endif directive
