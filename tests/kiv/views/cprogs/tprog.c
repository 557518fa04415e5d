/* tprog.c: globals of every basic type, aggregates and pointers, and a function */
char c;
unsigned char uc;
short s;
unsigned short us;
int i;
long l;
unsigned long ul;
float f;
double d;
int arr[3];
char *str;
typedef struct node { int val; struct node *next; } Node;
Node n1, n2;
union word { long all; char first; } un;
enum color { red, green } col;
struct bits { unsigned low : 4; unsigned mid : 4; } bits;
_Bool flag;
char name[8];
int add(int a, int b)
{
    int sum;
    sum = a + b;
    return sum;
}
void main(void)
{
    add(1, 2);
    uc = c;
}
