/* leds.c: the LED pattern on port A, and the timer's interrupt function with its vector. */
#include "dev.h"

static const unsigned char pattern[8] = { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 };
volatile unsigned char ticks;

void leds_show(unsigned char step)
{
	PORTA = pattern[step & 7];
}

/* The timer's overflow: acknowledged and counted. */
@interrupt void tick(void)
{
	TOFR = 1;
	ticks++;
}

/* The vector, in assembly: an object placed at an address in C takes no initializer. The
   simulator reads an interrupt's vector at 0xFFFE - 2n, the timer's at 0xFFF8; the reset and
   SWI vectors are the start-up code's, at 0x3FFE and 0x3FFC. */
#asm
vectors: section abs
	org	$FFF8
	dc.w	_tick
#endasm
