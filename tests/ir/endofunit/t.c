/* The end of the unit: storage of tentative definitions newest first, then the public records. */
int first;
static int unusedstatic;
extern long elsewhere;
unsigned char second[4];
void *vp;
int fn(void);
extern int completed[];
int completed[6];
int g();
int g(int, char);
extern char @far later;
char later;
