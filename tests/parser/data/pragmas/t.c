/* Pragmas: passed through by -e (section, space, message, unknown). */
#define M hello
#pragma section const {rom}
#pragma space [] @tiny
#pragma message M world
#pragma attribute x
#pragma unknown thing
#pragma 12
#pragma
M
