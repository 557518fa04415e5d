/* tables.c (exit 0): what the C debug tables tell the debugger: the parameters and locals of
   functions at each call depth (a nested block's local, a static function, recursion, a
   function returning a structure), a list
   of nodes that point to their own kind, an enumeration, bit-fields in byte and int units, and
   the #define names the file uses. */
#define LIMIT 3
#define TWICE 2

enum mode { idle, busy = 4, done };
struct node { int value; struct node *next; };
struct bits { unsigned char low : 3; unsigned char high : 5; unsigned wide : 12; };
struct pair { int left; char right; };

struct node third = { 30, 0 };
struct node second = { 20, &third };
struct node first = { 10, &second };
struct node *list = &first;
enum mode state = busy;
struct bits packed;
int seen;

static int scale(int v, char by)
{
    int product;
    product = v * by;
    return product;
}

int walk(struct node *at, int limit)
{
    int total;
    total = 0;
    while (at && limit > 0) {
        int here;
        here = scale(at->value, TWICE);
        total = total + here;
        at = at->next;
        limit = limit - 1;
    }
    return total;
}

int down(int n)
{
    int k, r;
    k = n * 10;
    if (n > 0) {
        r = down(n - 1);
        k = k + r;
    }
    seen = seen + k;
    return k;
}

struct pair make(int x, char y)
{
    struct pair p;
    p.left = x;
    p.right = y;
    return p;
}

int main(void)
{
    int sum;
    struct pair q;
    packed.low = 5;
    packed.high = 19;
    packed.wide = 3000;
    sum = walk(list, LIMIT);
    state = done;
    sum = sum + down(2);
    q = make(7, 8);
    sum = sum + q.left + q.right;
    return sum == 165 ? 0 : 1;
}
