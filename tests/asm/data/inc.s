; included definitions
PORTA:  equ $00
DDRA:   equ $04
