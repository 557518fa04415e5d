/* motor.c: the motor's drive on port B, stepped by one towards a target speed at each call. */
#include "dev.h"

static unsigned char speed;

unsigned char motor_step(unsigned char target)
{
	if (speed < target)
		speed++;
	else if (speed > target)
		speed--;
	PORTB = speed;
	return speed;
}
