/* shapes.c: a structure holding a structure, a union and an array, and a structure local to
   a function with an argument, filled and then counted in an endless loop: for the structure
   windows, the saved trees and the places of new windows. */
struct point {
	int x;
	int y;
};
union tag {
	int n;
	char c;
};
struct box {
	struct point corner;
	unsigned char color;
	union tag label;
	int sides[2];
};

struct box box;
int count;

void draw(unsigned char shade)
{
	struct point here;
	here.x = 11;
	here.y = 22;
	box.corner.x = here.x;
	box.corner.y = here.y;
	box.color = shade;
	box.label.n = 5;
	box.sides[0] = 3;
	box.sides[1] = 4;
	count = here.x + here.y;
}

void main(void)
{
	draw(7);
	for (;;)
		count = count + 1;
}
