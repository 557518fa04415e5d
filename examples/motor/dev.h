/* dev.h: the chip's registers, declared as objects at their addresses. Every unit that
   includes it names the same registers, which the linker takes as one symbol each. A bit
   name is a _Bool at a byte's address and the bit's number. */

volatile unsigned char PORTA @ 0x00;	/* port A data: the LEDs */
volatile unsigned char PORTB @ 0x01;	/* port B data: the motor's drive */
volatile unsigned char DDRA @ 0x04;	/* port A direction */
volatile unsigned char DDRB @ 0x05;	/* port B direction */
volatile unsigned char TSCR @ 0x08;	/* timer status and control */
volatile _Bool TOFR @ 0x08:3;		/* timer overflow flag reset */
volatile _Bool TOIE @ 0x08:5;		/* timer overflow interrupt enable */

/* Instructions of the CPU as functions, written in line (macros of macro.h05): without these
   declarations cli() would be a call of a function _cli that no object defines. */
@builtin void cli(void);		/* enable interrupts */
@builtin void sei(void);		/* disable interrupts */
