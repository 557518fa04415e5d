/* tprog.c: globals of every basic type, an array, pointers of each kind, a self-referential
   list node, a union, an enumeration, bit-fields, a bit variable and a function pointer;
   a function with arguments and a local. The source that tprog.s stands for. */
typedef struct node { int val; struct node *next; } Node;
union word { long all; char first; };
enum color { red, green, blue };
struct bits { int low : 4; int mid : 4; };
char c = -1; unsigned char uc = 255;
short s = -32768; unsigned short us = 32768;
int i = -1; long l = 100000; unsigned long ul = 0xFFFFFFFF;
float f = 1.5; double d = 3.141592653589793;
int arr[3] = {1, 2, 3};
char *str = "A\tB";
extern Node n2; Node n1 = {7, &n2}; Node n2 = {8, 0};
union word un = {0x41424344};
enum color col = green;
struct bits bits = {0, 15};
_Bool flag = 1; int add(int a, int b); int (*fp)(int, int) = add;
char @tiny *bp; char @far *farp = &c; char name[8] = "hi";
int add(int a, int b)
{
    int sum = a + b;
    return sum;
}

void main(void)
{
    add(1, 2);
    c = c;
}
