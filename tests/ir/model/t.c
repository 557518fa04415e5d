/* -m0x3010: data defaults to far, functions to tiny; #pragma space const gives const data its own table. */
int plain;
const int fixed;
#pragma space const @near
const int nowNear;
char *p;
#pragma space static [] @eeprom
int afterStatic;
