/* types.c (exit 0): a variable of every basic type, arrays, pointers of each space, a
   structure, a union, an enumeration, bit-fields, _Bool, a list node and a function pointer,
   for the debugger's value and data commands. main changes a few of them and returns. */
enum colour { red, green = 5, blue };
struct point { int x; char tag; long weight; };
union word { unsigned int u; unsigned char b[2]; };
struct flags { unsigned lo : 3; unsigned mid : 5; int sign : 4; };
struct node { int value; struct node *next; };

char c = 'A';
signed char sc = -3;
unsigned char uc = 200;
short sh = -1234;
unsigned short ush = 60000;
int i = -30000;
unsigned int ui = 65000;
long l = -100000L;
unsigned long ul = 3000000000UL;
float f = 1.5f;
double d = -2.25;
_Bool flag = 1;
enum colour hue = blue;
int table[4] = { 10, 20, 30, 40 };
char name[6] = "hello";
struct point pt = { 7, 'p', 123456L };
union word w;
struct flags bits;
struct node second = { 2, 0 };
struct node first = { 1, &second };
struct node *head = &first;
int *ip = &table[2];
@near char *np = &name[1];
@far long *fp = &l;
int count;

int twice(int n)
{
    return n + n;
}

int (*op)(int) = twice;

void touch(int n)
{
    pt.x = pt.x + n;
    count = count + 1;
}

int main(void)
{
    w.u = 0x1234;
    bits.lo = 5;
    bits.mid = 17;
    bits.sign = -2;
    table[1] = twice(11);
    touch(3);
    count = count + 1;
    return 0;
}
