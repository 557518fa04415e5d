== status 0
== out
/* Pragmas: passed through by -e (section, space, message, unknown). */
#pragma section const {rom}
#pragma space [] @tiny
#pragma message M world
#pragma attribute x
#pragma unknown thing
#pragma 12
#pragma
hello
== err
