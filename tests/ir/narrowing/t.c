/* Narrowed reads: the low byte of a long lies at offset 3 and of an int at offset 1; '>> 24'
   of a long reads the byte at offset 0 and '>> 8' of an int the byte at offset 0. A volatile
   object is always read whole. */
long l;
int i;
volatile long port;
unsigned char c;
void narrow(void) {
  c = (unsigned char)l;
  c = (unsigned char)i;
  c = (unsigned char)(l >> 24);
  c = (unsigned char)(i >> 8);
  c = (unsigned char)port;
  c = (unsigned char)(port >> 24);
  i = (int)l;
}
