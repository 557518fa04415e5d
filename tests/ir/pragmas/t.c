/* -m and #pragma space set the default spaces; #pragma section writes the section record. */
#pragma space extern [] @far
int farobj;
#pragma space * @tiny
char *tinytarget;
#pragma space static () @near
static int sfn(void);
#pragma section [zdata]
int inzdata;
#pragma section @eeprom {edata}
