/* Objects at absolute addresses: the space follows from the address. */
char low @ 0x40;
char mid @ 0x100;
char high @ 0x10000;
int @near nearlow @ 0x20;
_Bool flag @ 0x10 : 3;
