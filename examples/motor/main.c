/* main.c: steps the motor up to its speed and the LEDs along their pattern, while the
   timer's interrupt function (leds.c) counts ticks. main's value is the speed reached plus
   100 times the ticks counted. */
#include "dev.h"

unsigned char motor_step(unsigned char target);
void leds_show(unsigned char step);
extern volatile unsigned char ticks;

int main(void)
{
	unsigned char i, speed;

	DDRA = 0xFF;
	DDRB = 0xFF;
	TOIE = 1;
	cli();
	for (i = 0; i < 12; i++) {
		speed = motor_step(8);
		leds_show(i);
	}
	sei();
	return speed + ticks * 100;
}
