/* #line: numbers, file names, __LINE__ and __FILE__ after it. */
__LINE__ __FILE__
#line 1
__LINE__ __FILE__
#line 100 "renamed.c"
__LINE__ __FILE__
#define LN 500
#line LN "C:\\src\\a.c"
__LINE__ __FILE__
#line
#line x
#line 7 notastring
#line 2.5
__LINE__
#error reported at the #line position
