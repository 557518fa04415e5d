== status 1
== out
/* #line: numbers, file names, __LINE__ and __FILE__ after it. */
2 "t.c"
1 "t.c"
100 "renamed.c"
500 "C:\\src\\a.c"
8
== err
#error cp05 C:\src\a.c:501 missing line number
#error cp05 C:\src\a.c:502 invalid line number
#error cp05 C:\src\a.c:6 string constant expected
#error cp05 C:\src\a.c:7 invalid line number
#error cp05 C:\src\a.c:9 reported at the #line position
