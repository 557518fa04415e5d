/* User space modifiers take the bits 0x80 down to 0x01; the ninth is refused in declerrors. */
char @m1 a;
char @m2 b;
char @m3 c;
char @m4 d;
char @m5 e;
char @m6 f;
char @m7 g;
char @m8 h;
