; int.s: 8-bit and 16-bit multiply, divide and remainder.
;
; A 16-bit value is passed as A (low byte) with c_reg (high byte), the second operand as X
; (low byte) with c_h (high byte). Division truncates towards zero; a remainder takes the
; sign of the dividend, as in C. Division by zero gives an all-ones quotient and the
; dividend as remainder.
        xdef    c_imul,c_idiv,c_udiv,c_imod,c_umod,c_sdiv,c_cdiv
        xref.b  c_reg,c_h,c_tb,c_tc,c_tw,c_cnt,c_sgn

        switch  .text
; c_imul: c_reg:A = c_reg:A * c_h:X (the low 16 bits; signed and unsigned alike). c_h kept.
c_imul: sta     c_tb+1          ; a low
        stx     c_tb+2          ; b low
        mul
        sta     c_tb+3
        stx     c_tb            ; high byte so far
        lda     c_tb+1
        ldx     c_h
        mul
        add     c_tb
        sta     c_tb
        lda     c_reg
        ldx     c_tb+2
        mul
        add     c_tb
        sta     c_reg
        lda     c_tb+3
        rts

; c_udiv: c_reg:A = c_reg:A / c_h:X unsigned; the remainder in c_h:X.
; c_umod: c_reg:A = the remainder; the quotient in c_h:X.
c_umod: bsr     c_udiv
swapqr: sta     c_tw            ; quotient and remainder change places
        lda     c_h
        sta     c_tb
        lda     c_reg
        sta     c_h
        lda     c_tb
        sta     c_reg
        txa
        ldx     c_tw
        rts
c_udiv: bsr     divin
        bsr     udiv16
divout: lda     c_tb
        sta     c_reg
        lda     c_tb+2
        sta     c_h
        ldx     c_tb+3
        lda     c_tb+1
        rts

; c_idiv: signed c_reg:A / c_h:X; the remainder in c_h:X. c_imod: the remainder in c_reg:A,
; the quotient in c_h:X.
c_imod: bsr     c_idiv
        bra     swapqr
c_idiv: bsr     divin
        lda     c_tb
        sta     c_tw            ; the dividend's sign gives the remainder's
        eor     c_tc
        sta     c_sgn           ; and, with the divisor's, the quotient's
        tst     c_tb
        bpl     idiv1
        ldx     #c_tb
        bsr     neg16
idiv1:  tst     c_tc
        bpl     idiv2
        ldx     #c_tc
        bsr     neg16
idiv2:  bsr     udiv16
        brclr   7,c_sgn,idiv3
        ldx     #c_tb
        bsr     neg16
idiv3:  brclr   7,c_tw,divout
        ldx     #c_tb+2
        bsr     neg16
        bra     divout

; divin: c_tb:c_tb+1 = c_reg:A, c_tc:c_tc+1 = c_h:X.
divin:  sta     c_tb+1
        lda     c_reg
        sta     c_tb
        stx     c_tc+1
        lda     c_h
        sta     c_tc
        rts

; neg16: negates the word at page-zero address X.
neg16:  com     0,x
        neg     1,x
        bne     neg16a
        inc     0,x
neg16a: rts

; udiv16: c_tb:c_tb+1 / c_tc:c_tc+1 unsigned: the quotient in c_tb:c_tb+1, the remainder in
; c_tb+2:c_tb+3. A remainder bit shifted out of 16 bits means it exceeds the divisor.
udiv16: clr     c_tb+2
        clr     c_tb+3
        lda     #16
        sta     c_cnt
udiv1:  lsl     c_tb+1
        rol     c_tb
        rol     c_tb+3
        rol     c_tb+2
        bcs     udiv3
        lda     c_tb+3
        sub     c_tc+1
        tax
        lda     c_tb+2
        sbc     c_tc
        bcs     udiv4
        bra     udiv2
udiv3:  lda     c_tb+3
        sub     c_tc+1
        tax
        lda     c_tb+2
        sbc     c_tc
udiv2:  sta     c_tb+2
        stx     c_tb+3
        inc     c_tb+1
udiv4:  dec     c_cnt
        bne     udiv1
        rts

; c_cdiv: A = A / X unsigned, X = the remainder.
c_cdiv: sta     c_tb+1
        stx     c_tc+1
        clr     c_tb
        clr     c_tc
        bsr     udiv16
        ldx     c_tb+3
        lda     c_tb+1
        rts

; c_sdiv: A = A / X signed, X = the remainder (the dividend's sign).
c_sdiv: sta     c_tw
        stx     c_sgn
        eor     c_sgn
        sta     c_sgn
        lda     c_tw
        bpl     sdiv1
        nega
sdiv1:  sta     c_tb+1
        txa
        tsta                    ; txa sets no flags
        bpl     sdiv2
        nega
sdiv2:  sta     c_tc+1
        clr     c_tb
        clr     c_tc
        bsr     udiv16
        lda     c_tb+1
        brclr   7,c_sgn,sdiv3
        nega
sdiv3:  ldx     c_tb+3
        brclr   7,c_tw,sdiv4
        negx
sdiv4:  rts
