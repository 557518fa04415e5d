/* The integer type of an enumeration follows its smallest and largest values. */
enum small { A = -1, B = 127 };
enum ubyte { C = 255 };
enum ushort { D = 256 };
enum wide { E = -40000 };
enum counted { F, G = 10, H };
enum small a;
enum ubyte b;
enum ushort c;
enum wide d;
int h[H];
