ab\
cd ef
/* c1 */ x /* c2
  still */ y // c3
??=define T ??( ??)
  	 z
x\
y
