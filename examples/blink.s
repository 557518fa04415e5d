; blink.s: a small 68HC05 program.
; The timer overflow interrupt counts ticks; the main loop looks up the next LED
; pattern in a table, writes it to port A and waits a number of ticks chosen by a
; conditional block, using a macro with a named parameter.
        title   "blink: timer-driven LED patterns"

PORTA:  equ     $00             ; port A data
DDRA:   equ     $04             ; port A direction
TSCR:   equ     $08             ; timer status and control
TOFR:   equ     TSCR:3          ; timer overflow flag reset
TOIE:   equ     TSCR:5          ; timer overflow interrupt enable
FAST:   equ     1               ; 1: blink fast, 0: blink slowly

        switch  .bsct
ticks:  ds.b    1               ; timer overflows since the last step
step:   ds.b    1               ; index of the pattern shown

; waitticks \count: wait until the timer has overflowed \count times
waitticks: macro \count
\@1:    lda     ticks
        cmp     #\count
        blo     \@1
        clr     ticks
        endm

        switch  .text
reset:  rsp
        lda     #$FF
        sta     DDRA            ; all of port A drives LEDs
        clr     ticks
        clr     step
        bset    TOIE
        cli
main:   ldx     step
        lda     pattern,x       ; table lookup
        sta     PORTA
        incx
        cpx     #PATLEN
        blo     1$
        clrx
1$:     stx     step
        if      FAST
        waitticks 2
        else
        waitticks 8
        endif
        bra     main

timer:  bset    TOFR            ; acknowledge the overflow
        inc     ticks
        rti

pattern: dc.b   $01,$02,$04,$08,$10,$20,$40,$80,$40,$20,$10,$08,$04,$02
PATLEN: equ     *-pattern

; The simulator reads the reset vector at its reset vector address, 0x3FFE, and SWI's in the
; word below it; every other interrupt's vector at 0xFFFE - 2n, the timer's at $FFF8.
resets: section abs
        org     $3FFC
        dc.w    reset           ; software interrupt (unused)
        dc.w    reset           ; reset
vectors: section abs
        org     $FFF8
        dc.w    timer           ; timer
        dc.w    reset           ; external interrupt (unused)
