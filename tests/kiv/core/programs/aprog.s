; A hand-written assembler module, assembled with line debug records (ca05 -x): the loader
; makes an assembler module of it, and the run commands step it line by line.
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
