; frames.s: the frame stack, on which a function that calls itself keeps its frame.
;
; Frames are static, one place in page zero per function. Around a call of the function by
; itself the generated code saves the whole frame here (c_fpush) and takes it back after the
; call (c_fpop). Each record is the frame's bytes followed by its end address and its size,
; so that c_fpop needs nothing in the registers, which hold the call's result. The stack is
; 256 bytes reached through X; a record that does not fit stops the program in the loop at
; c_fover (a run that never ends rather than wrong results).
        xdef    c_fpush,c_fpop,c_fover
        xref.b  c_fsp,c_tw,c_xs,c_cnt

        switch  .bss
c_fstk: ds.b    256

        switch  .bsct
c_fpa:  ds.b    1               ; the frame byte in hand

        switch  .text
; c_fpush: pushes the A bytes of page zero from the address in X. Keeps c_reg and c_lreg.
c_fpush: stx    c_fpa
        sta     c_tw            ; the size
        sta     c_cnt           ; bytes left
        add     c_fsp           ; the bytes and the two closing ones must fit
        bcs     c_fover
        add     #2
        bcs     c_fover
        tst     c_cnt
        beq     fpush2
fpush1: ldx     c_fpa
        lda     ,x
        ldx     c_fsp
        sta     c_fstk,x
        inc     c_fsp
        inc     c_fpa
        dec     c_cnt
        bne     fpush1
fpush2: ldx     c_fsp
        lda     c_fpa           ; the end address
        sta     c_fstk,x
        incx
        lda     c_tw
        sta     c_fstk,x
        incx
        stx     c_fsp
        rts

; c_fpop: takes the last record back into its frame. Keeps A, X, c_reg and c_lreg.
c_fpop: sta     c_tw
        stx     c_xs
        ldx     c_fsp
        decx
        lda     c_fstk,x        ; the size
        sta     c_cnt
        decx
        lda     c_fstk,x        ; the end address
        sta     c_fpa
        stx     c_fsp
        tst     c_cnt
        beq     fpop2
fpop1:  dec     c_fsp
        ldx     c_fsp
        lda     c_fstk,x
        dec     c_fpa
        ldx     c_fpa
        sta     ,x
        dec     c_cnt
        bne     fpop1
fpop2:  lda     c_tw
        ldx     c_xs
        rts

; c_fover: the frame stack is full.
c_fover: bra    c_fover
