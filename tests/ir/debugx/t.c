/* Debug tables under -x: a function with parameters, locals in nested blocks, a static; a
   structure that points to itself, an enumeration, bit-fields in byte and int units, a _Bool
   global (a bit address), a _Bool parameter and local (each with its bit word) and (with -xx)
   the #define a function uses; under -xd the file's data alone. */
struct point { int x, y; };
struct node { int value; struct node *next; };
enum level { low, high = 3 };
struct flags { unsigned char lo : 2; unsigned mid : 5; };
#define SCALE 3
static int count;
struct node *head;
enum level lv = high;
struct flags bits;
_Bool ready = 1;
int area(struct point *p, char scale, _Bool twice) {
  int w = p->x;
  _Bool wide = w > 10;
  {
    long h = p->y;
    count++;
    return (int)(w * h * scale * SCALE) * (twice + wide);
  }
}
