; long.s: long (32-bit) arithmetic, logic, shifts, compares and conversions.
;
; The long register c_lreg holds the left operand and receives the result; the second
; operand is 4 bytes in memory whose address is passed in X (page zero, the c_x... entries)
; or c_h:X (the others); binop.inc makes the four entries of each operation. A shift count
; is passed in A. Compares set Z (equal), N (signed less) and C (unsigned less), so that
; every branch of the generated code, ble and bgt included, reads the right answer.
        include "binop.inc"
        xref.b  c_reg,c_h,c_lreg,c_ta,c_tb,c_tc,c_xs,c_tw,c_cnt,c_sgn
        xref    c_lfet,c_lxfet,c_lsto,c_lxsto,c_lswap
        xdef    c_lneg,c_xlneg,c_lgneg,c_xlgneg,c_smul,c__lmul,c__ludv,c_negx,c_tolreg,c_mantto
        xdef    c_lzmp,c_xlzmp,c_lrzmp,c_xlrzmp,c__lcmp
        xdef    c_llsh,c_xllsh,c_lrsh,c_xlrsh,c_lursh,c_xlursh
        xdef    c_lglsh,c_xlglsh,c_lgrsh,c_xlgrsh,c_lgursh,c_xlgursh
        xdef    c_itol,c_uitol,c_xtol,c_uxtol

        switch  .text
        binop   l,add
        binop   l,sub
        binop   l,and
        binop   l,or
        binop   l,xor
        binop   l,mul
        binop   l,div
        binop   l,udv
        binop   l,mod
        binop   l,umd
        compare l,cmp

c__ladd: lda    c_lreg+3
        add     c_ta+3
        sta     c_lreg+3
        lda     c_lreg+2
        adc     c_ta+2
        sta     c_lreg+2
        lda     c_lreg+1
        adc     c_ta+1
        sta     c_lreg+1
        lda     c_lreg
        adc     c_ta
        sta     c_lreg
        rts

c__lsub: lda    c_lreg+3
        sub     c_ta+3
        sta     c_lreg+3
        lda     c_lreg+2
        sbc     c_ta+2
        sta     c_lreg+2
        lda     c_lreg+1
        sbc     c_ta+1
        sta     c_lreg+1
        lda     c_lreg
        sbc     c_ta
        sta     c_lreg
        rts

c__land: ldx    #3
land1:  lda     c_lreg,x
        and     c_ta,x
        sta     c_lreg,x
        decx
        bpl     land1
        rts

c__lor: ldx     #3
lor1:   lda     c_lreg,x
        ora     c_ta,x
        sta     c_lreg,x
        decx
        bpl     lor1
        rts

c__lxor: ldx    #3
lxor1:  lda     c_lreg,x
        eor     c_ta,x
        sta     c_lreg,x
        decx
        bpl     lxor1
        rts

; c__lmul: c_lreg = c_lreg * c_ta (low 32 bits), shifting c_ta out from its top bit.
c__lmul: clr    c_tb
        clr     c_tb+1
        clr     c_tb+2
        clr     c_tb+3
        ldx     #32
lmul1:  lsl     c_tb+3
        rol     c_tb+2
        rol     c_tb+1
        rol     c_tb
        lsl     c_ta+3
        rol     c_ta+2
        rol     c_ta+1
        rol     c_ta
        bcc     lmul2
        lda     c_tb+3
        add     c_lreg+3
        sta     c_tb+3
        lda     c_tb+2
        adc     c_lreg+2
        sta     c_tb+2
        lda     c_tb+1
        adc     c_lreg+1
        sta     c_tb+1
        lda     c_tb
        adc     c_lreg
        sta     c_tb
lmul2:  decx
        bne     lmul1
        ldx     #c_tb
; c_tolreg: c_lreg = the 4 bytes at page-zero address X; c_mantto: only bytes 1 to 3 (the
; mantissa of an unpacked float).
c_tolreg: lda   0,x
        sta     c_lreg
c_mantto: lda   1,x
        sta     c_lreg+1
        lda     2,x
        sta     c_lreg+2
        lda     3,x
        sta     c_lreg+3
        rts

; c_smul: c_lreg = c_lreg * A (A unsigned).
c_smul: sta     c_ta+3
        clr     c_ta+2
        clr     c_ta+1
        clr     c_ta
        bra     c__lmul

; c__ludv: c_lreg = c_lreg / c_ta unsigned, the remainder in c_tb. A remainder bit shifted
; out of 32 bits means the remainder exceeds the divisor: the subtraction is then forced.
c__ludv: clr    c_tb
        clr     c_tb+1
        clr     c_tb+2
        clr     c_tb+3
        ldx     #32
ludv1:  lsl     c_lreg+3
        rol     c_lreg+2
        rol     c_lreg+1
        rol     c_lreg
        rol     c_tb+3
        rol     c_tb+2
        rol     c_tb+1
        rol     c_tb
        clra
        rola
        sta     c_sgn           ; 1: a 33rd remainder bit
        lda     c_tb+3
        sub     c_ta+3
        sta     c_tc+3
        lda     c_tb+2
        sbc     c_ta+2
        sta     c_tc+2
        lda     c_tb+1
        sbc     c_ta+1
        sta     c_tc+1
        lda     c_tb
        sbc     c_ta
        sta     c_tc
        bcc     ludv2
        tst     c_sgn
        beq     ludv3
ludv2:  lda     c_tc
        sta     c_tb
        lda     c_tc+1
        sta     c_tb+1
        lda     c_tc+2
        sta     c_tb+2
        lda     c_tc+3
        sta     c_tb+3
        inc     c_lreg+3
ludv3:  decx
        bne     ludv1
        rts

c__lumd: bsr    c__ludv
        ldx     #c_tb
        bra     c_tolreg

; c__ldiv and c__lmod: signed, through the unsigned division of the magnitudes; the
; quotient is negative when the signs differ, the remainder takes the dividend's sign.
c__ldiv: bsr    lsigned
        brclr   7,c_cnt,ldiv1
        ldx     #c_lreg
        bra     c_negx
ldiv1:  rts

c__lmod: bsr    lsigned
        ldx     #c_tb
        bsr     c_tolreg
        brclr   6,c_cnt,ldiv1
        ldx     #c_lreg
        bra     c_negx

; lsigned: divides the magnitudes; c_cnt bit 7: the quotient is negative, bit 6: the
; dividend is.
lsigned: lda    c_lreg
        eor     c_ta
        and     #$80
        sta     c_cnt
        tst     c_lreg
        bpl     lsign1
        bset    6,c_cnt
        ldx     #c_lreg
        bsr     c_negx
lsign1: tst     c_ta
        bpl     lsign2
        ldx     #c_ta
        bsr     c_negx
lsign2: bra     c__ludv         ; which leaves c_cnt alone

; c_negx: negates the 4 bytes at page-zero address X.
c_negx: com     0,x
        com     1,x
        com     2,x
        com     3,x
        inc     3,x
        bne     negx1
        inc     2,x
        bne     negx1
        inc     1,x
        bne     negx1
        inc     0,x
negx1:  rts

; c__lcmp: compares c_lreg with c_ta: A = 0 equal, 1 greater, $80 less (signed); C set when
; c_lreg is below c_ta unsigned. The first differing byte decides; when it is the top byte
; the signed order compares it with the sign bits flipped.
c__lcmp: lda    c_lreg
        cmp     c_ta
        bne     lcmp3
        lda     c_lreg+1
        cmp     c_ta+1
        bne     lcmp1
        lda     c_lreg+2
        cmp     c_ta+2
        bne     lcmp1
        lda     c_lreg+3
        cmp     c_ta+3
        bne     lcmp1
        clra                    ; equal, C clear
        rts
lcmp1:  lda     #1
        bcc     lcmp2
        lda     #$80
lcmp2:  rts
lcmp3:  clra
        rola
        sta     c_sgn           ; the unsigned answer
        lda     c_lreg
        eor     #$80
        sta     c_tw
        lda     c_ta
        eor     #$80
        cmp     c_tw            ; C: c_lreg is greater, signed
        lda     #$80
        bcc     lcmp4
        lda     #1
lcmp4:  lsr     c_sgn
        rts

; c_lzmp: compares the long at c_h:X with 0 (c_xlzmp: at page-zero address X); c_lrzmp and
; c_xlrzmp compare c_lreg with 0. Z: zero; N: negative; C clear. X kept.
c_lzmp: jsr     c_lfet
        bra     lzmp1
c_xlzmp: jsr    c_lxfet
lzmp1:  ldx     #c_ta
        bsr     lzero
        ldx     c_xs
        tsta
        clc
        rts
c_lrzmp:
c_xlrzmp: stx   c_xs
        ldx     #c_lreg
        bsr     lzero
        ldx     c_xs
        tsta
        clc
        rts
; lzero: A = $80 when the long at page-zero address X is negative, 0 when zero, else 1.
lzero:  lda     0,x
        bmi     lzero1
        ora     1,x
        ora     2,x
        ora     3,x
        beq     lzero1
        lda     #1
lzero1: rts

; c_lneg, c_xlneg: c_lreg = -c_lreg. c_lgneg: the long at c_h:X is negated (c_xlgneg: at
; page-zero address X), c_lreg = the result. All keep X.
c_lneg:
c_xlneg: stx    c_xs
        ldx     #c_lreg
        bsr     c_negx
        ldx     c_xs
        rts
c_lgneg: jsr    c_lfet
        bsr     lgneg
        jmp     c_lsto
c_xlgneg: jsr   c_lxfet
        bsr     lgneg
        jmp     c_lxsto
lgneg:  ldx     #c_ta
        bsr     c_tolreg
        ldx     #c_lreg
        bra     c_negx

; Shifts by the count in A (0 to 255): c_llsh left, c_lrsh right keeping the sign, c_lursh
; right filling with 0; on c_lreg (c_x... alike), or with g on the long at c_h:X (c_xlg...:
; at page-zero address X), c_lreg = the result. All keep X.
c_llsh:
c_xllsh: sta    c_cnt
        stx     c_xs
        bsr     lsh
        ldx     c_xs
        rts
c_lrsh:
c_xlrsh: sta    c_cnt
        stx     c_xs
        bsr     rsh
        ldx     c_xs
        rts
c_lursh:
c_xlursh: sta   c_cnt
        stx     c_xs
        bsr     ursh
        ldx     c_xs
        rts
c_lglsh: sta    c_cnt
        jsr     c_lfet
        jsr     c_lswap
        bsr     lsh
        jmp     c_lsto
c_xlglsh: sta   c_cnt
        jsr     c_lxfet
        jsr     c_lswap
        bsr     lsh
        jmp     c_lxsto
c_lgrsh: sta    c_cnt
        jsr     c_lfet
        jsr     c_lswap
        bsr     rsh
        jmp     c_lsto
c_xlgrsh: sta   c_cnt
        jsr     c_lxfet
        jsr     c_lswap
        bsr     rsh
        jmp     c_lxsto
c_lgursh: sta   c_cnt
        jsr     c_lfet
        jsr     c_lswap
        bsr     ursh
        jmp     c_lsto
c_xlgursh: sta  c_cnt
        jsr     c_lxfet
        jsr     c_lswap
        bsr     ursh
        jmp     c_lxsto

; lsh, rsh, ursh: shift c_lreg by c_cnt.
lsh:    tst     c_cnt
        beq     lsh2
lsh1:   lsl     c_lreg+3
        rol     c_lreg+2
        rol     c_lreg+1
        rol     c_lreg
        dec     c_cnt
        bne     lsh1
lsh2:   rts
rsh:    tst     c_cnt
        beq     rsh2
rsh1:   asr     c_lreg
        ror     c_lreg+1
        ror     c_lreg+2
        ror     c_lreg+3
        dec     c_cnt
        bne     rsh1
rsh2:   rts
ursh:   tst     c_cnt
        beq     ursh2
ursh1:  lsr     c_lreg
        ror     c_lreg+1
        ror     c_lreg+2
        ror     c_lreg+3
        dec     c_cnt
        bne     ursh1
ursh2:  rts

; c_itol: c_lreg = the int c_reg:A, sign extended; c_uitol: zero extended. c_xtol and
; c_uxtol: the same for the int in X:A (X high byte). All keep X.
c_itol: sta     c_lreg+3
        lda     c_reg
        sta     c_lreg+2
        bra     sext
c_xtol: sta     c_lreg+3
        stx     c_lreg+2
sext:   clra
        tst     c_lreg+2
        bpl     zext
        coma
        bra     zext
c_uitol: sta    c_lreg+3
        lda     c_reg
        sta     c_lreg+2
        clra
        bra     zext
c_uxtol: sta    c_lreg+3
        stx     c_lreg+2
        clra
zext:   sta     c_lreg+1
        sta     c_lreg
        rts
