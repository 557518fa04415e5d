; The program of the GUI tests: a counted loop that calls a subroutine, then a loop on
; itself that runs until it is stopped. Assembled with line debug records (ca05 -x).
        switch .text
__stext:
        rsp
        lda #3
        sta count
loop:   jsr inc
        dec count
        bne loop
done:   bra done
inc:    inc total
        rts
        switch .bsct
count:  ds.b 1
total:  ds.b 1
        xdef __stext
