/* #pragma attribute gives a later declaration of the name its space word. */
#pragma attribute char @far @eeprom cell
#pragma attribute int @tiny counter
#pragma attribute char @tiny *ptr
#pragma attribute long f(int, int)
char cell;
int counter;
char *ptr;
long f(int, int);
