; frames.s: the frame stack, on which a function that calls itself keeps its frame.
;
; Frames are static, one place in page zero per function. Around a call of the function by
; itself the generated code saves the whole frame here (c_fpush) and takes it back after the
; call (c_fpop). Each record is the frame's bytes followed by its end address and its size,
; so that c_fpop needs nothing in the registers, which hold the call's result. The stack is
; 256 bytes reached through X; an interrupt function keeps the library's work cells on it too
; (c_isave, c_irest in cells.s).
;
; Each self-call in progress also holds its return address on the 68HC05's stack: c_fmax,
; which the linker works out from the program's call graph, is how many of them the stack
; has room for (fewer where an interrupt function's record must find room on the frame stack
; above the self-calls' records). The records may take c_fspace bytes, which the linker
; reads. A record that does not fit, or a self-call beyond c_fmax, ends the program at
; c_fover, an illegal opcode at which the simulator stops and which the tools report as a
; frame stack overflow.
;
; An interrupt may come between any two instructions and push and pop records of its own:
; a record's bytes are claimed (c_fsp moved past them) before they are written and read
; before they are released, so that nothing of a record in progress lies above c_fsp.
        xdef    c_fpush,c_fpop,c_fover,c_fstk,c_fspace
        xref.b  c_fsp,c_fcnt,c_fpa,c_tw,c_xs,c_cnt,c_sgn
        xref.b  c_fmax

; The bytes that records may take: c_fsp runs from 0 to 255.
c_fspace: equ   255

        switch  .bss
c_fstk: ds.b    256

        switch  .text
; c_fpush: pushes the A bytes of page zero from the address in X. Keeps c_reg, c_h and c_lreg.
c_fpush: stx    c_fpa           ; the frame's first byte
        sta     c_tw            ; the size
        sta     c_cnt           ; bytes left
        lda     c_fcnt          ; room on the 68HC05's stack for one more self-call?
        cmp     #c_fmax
        bhs     c_fover
        lda     c_tw
        add     c_fsp           ; the bytes and the two closing ones must fit
        bcs     c_fover
        add     #2
        bcs     c_fover
        ldx     c_fsp           ; the record's first byte
        sta     c_fsp           ; claimed before it is written
        inc     c_fcnt
        tst     c_cnt
        beq     fpush2
fpush1: stx     c_xs            ; the stack byte in hand
        ldx     c_fpa
        lda     ,x
        inc     c_fpa
        ldx     c_xs
        sta     c_fstk,x
        incx
        dec     c_cnt
        bne     fpush1
fpush2: lda     c_fpa           ; the end address
        sta     c_fstk,x
        lda     c_tw
        sta     c_fstk+1,x
        rts

; c_fpop: takes the last record back into its frame. Keeps A, X, c_reg, c_h and c_lreg.
c_fpop: sta     c_tw
        stx     c_xs
        ldx     c_fsp
        lda     c_fstk-1,x      ; the size
        sta     c_cnt
        lda     c_fstk-2,x      ; the end address
        sta     c_fpa
        decx
        decx                    ; past the frame's last byte
        tst     c_cnt
        beq     fpop2
fpop1:  decx
        lda     c_fstk,x
        stx     c_sgn           ; the stack byte in hand
        dec     c_fpa
        ldx     c_fpa
        sta     ,x
        ldx     c_sgn
        dec     c_cnt
        bne     fpop1
fpop2:  stx     c_fsp           ; released once read
        dec     c_fcnt
        lda     c_tw
        ldx     c_xs
        rts

; c_fover: the frame stack is full. An illegal opcode: the simulator stops here.
c_fover: dc.b   $8D
        bra     c_fover
