/* Structs and unions without padding; int bit-fields of 3,3,2 bits share one byte, of 3,3,3 two. */
struct packed8 { int a : 3; int b : 3; int c : 2; };
struct packed16 { int a : 3; int b : 3; int c : 3; };
struct mixed { char c; long l; int i : 4; unsigned char u : 4; _Bool f; _Bool g; };
union both { char c; long l; struct packed16 p; };
struct outer { struct packed8 p; union { int i; char c; }; char tail[3]; };
struct packed8 s8;
struct packed16 s16;
struct mixed m;
union both u;
struct outer o;
struct outer *po;
char * @far pfar;
char @tiny *ptiny;
