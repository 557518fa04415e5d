; float.s: float arithmetic, compares and conversions.
;
; A float is the 4-byte IEEE single format, big-endian, held in c_lreg or in memory; the
; second operand is passed as for the long routines (binop.inc). The routines work on an
; unpacked form: the exponent in the first byte and the 24-bit mantissa with its leading 1
; in the other three. Results are rounded to the nearest float, ties to even, from the bits
; kept below the mantissa (c_fr: the first of them, and any other set); conversions to
; integers truncate towards zero. This is a minimal implementation: numbers below the normal
; range become zero; infinities and NaNs are not recognised on input; a result too large for
; the format becomes the largest exponent with a zero fraction (the bit pattern of infinity).
        include "binop.inc"
        xref.b  c_reg,c_lreg,c_ta,c_tb,c_tc,c_xs,c_tw,c_cnt,c_fsa,c_fsb,c_fe,c_fp,c_fr
        xref    c_lfet,c_lxfet,c_lsto,c_lxsto,c_lswap,c_negx,c__lcmp,c_mantto
        xref    c_itol,c_uitol,c_xtol,c_uxtol
        xdef    c_fzmp,c_xfzmp,c_frzmp,c_xfrzmp
        xdef    c_fneg,c_xfneg,c_fgneg,c_xfgneg
        xdef    c_ltof,c_xltof,c_ultof,c_ftol,c_ftoi,c_ftox,c_itof,c_uitof,c_xtof,c_uxtof

        switch  .text
        binop   f,add
        binop   f,sub
        binop   f,mul
        binop   f,div
        compare f,cmp

; unpack: unpacks the float at page-zero address X in place; A = its sign (bit 7).
unpack: lda     1,x
        lsla                    ; C = the exponent's low bit
        lda     0,x
        rola                    ; A = the exponent, C = the sign
        sta     c_tw
        clra
        rora
        sta     c_cnt
        lda     c_tw
        sta     0,x
        beq     unpk1
        lda     1,x
        ora     #$80
        sta     1,x
        bra     unpk2
unpk1:  clr     1,x             ; zero, and numbers below the normal range
        clr     2,x
        clr     3,x
unpk2:  lda     c_cnt
        rts

; unpack2: both operands, signs into c_fsa and c_fsb.
unpack2: ldx    #c_lreg
        bsr     unpack
        sta     c_fsa
        ldx     #c_ta
        bsr     unpack
        sta     c_fsb
        rts

; rpack: rounds the normalised mantissa in c_lreg+1..3 by the bits below it in c_fr (up when
; above half an ulp, or at half an ulp when the mantissa is odd), then packs.
rpack:  lda     c_fr
        bpl     pack
        and     #$7F
        bne     rpack1
        brclr   0,c_lreg+3,pack ; a tie: to the even neighbour
rpack1: inc     c_lreg+3
        bne     pack
        inc     c_lreg+2
        bne     pack
        inc     c_lreg+1
        bne     pack
        lda     #$80            ; the mantissa overflowed: 1.0 at the next exponent
        sta     c_lreg+1
        inc     c_fe+1
        bne     pack
        inc     c_fe
; pack: c_lreg = the float of sign c_fsa, exponent c_fe and the normalised mantissa in
; c_lreg+1..3.
pack:   lda     c_fe
        bmi     pkzero
        bne     pkinf
        lda     c_fe+1
        beq     pkzero
        cmp     #$FF
        beq     pkinf
        lda     c_lreg+1
        and     #$7F
        sta     c_lreg+1
        lda     c_fe+1
        lsra                    ; C = the exponent's low bit
        ora     c_fsa
        sta     c_lreg
        bcc     pack1
        bset    7,c_lreg+1
pack1:  rts
pkzero: clr     c_lreg
        clr     c_lreg+1
        clr     c_lreg+2
        clr     c_lreg+3
        rts
pkinf:  lda     c_fsa
        ora     #$7F
        sta     c_lreg
        lda     #$80
        sta     c_lreg+1
        clr     c_lreg+2
        clr     c_lreg+3
        rts

; c__fsub, c__fadd: c_lreg = c_lreg - c_ta, c_lreg + c_ta. The mantissas are widened by a
; guard byte (c_tb left, c_tc right), the smaller operand shifted to the larger's exponent;
; a bit shifted out of either sets the guard byte's lowest bit, so that it still counts for
; the rounding.
c__fsub: lda    c_ta
        eor     #$80
        sta     c_ta
c__fadd: bsr    unpack2
        clr     c_fe
        lda     c_lreg
        sta     c_fe+1
        bne     fadd1
        lda     c_ta            ; the left is zero: the result is the right
        sta     c_fe+1
        lda     c_fsb
        sta     c_fsa
        ldx     #c_ta
        jsr     c_mantto
        bra     pack
fadd1:  lda     c_ta
        beq     pack            ; the right is zero: the result is the left
        ldx     #c_lreg         ; the wide mantissas
        lda     1,x
        sta     c_tb
        lda     2,x
        sta     c_tb+1
        lda     3,x
        sta     c_tb+2
        clr     c_tb+3
        lda     c_ta+1
        sta     c_tc
        lda     c_ta+2
        sta     c_tc+1
        lda     c_ta+3
        sta     c_tc+2
        clr     c_tc+3
        lda     c_lreg          ; the larger exponent on the left
        cmp     c_ta
        bhs     fadd3
        ldx     #3
fadd2:  lda     c_tb,x
        sta     c_tw
        lda     c_tc,x
        sta     c_tb,x
        lda     c_tw
        sta     c_tc,x
        decx
        bpl     fadd2
        lda     c_fsa
        ldx     c_fsb
        sta     c_fsb
        stx     c_fsa
        lda     c_ta
        ldx     c_lreg
        sta     c_lreg
        stx     c_ta
        sta     c_fe+1
fadd3:  lda     c_lreg
        sub     c_ta
        cmp     #32
        bhs     fadd6           ; the right vanishes beside the left
        tax
        clr     c_fr
        tstx
        beq     fadd5
fadd4:  lsr     c_tc
        ror     c_tc+1
        ror     c_tc+2
        ror     c_tc+3
        bcc     fadd4a
        bset    0,c_fr
fadd4a: decx
        bne     fadd4
        brclr   0,c_fr,fadd5
        bset    0,c_tc+3
fadd5:  lda     c_fsa
        cmp     c_fsb
        bne     fsubm
        lda     c_tb+3          ; same signs: add the magnitudes
        add     c_tc+3
        sta     c_tb+3
        lda     c_tb+2
        adc     c_tc+2
        sta     c_tb+2
        lda     c_tb+1
        adc     c_tc+1
        sta     c_tb+1
        lda     c_tb
        adc     c_tc
        sta     c_tb
        bcc     fadd6
        ror     c_tb            ; the carry comes back in at the top
        ror     c_tb+1
        ror     c_tb+2
        ror     c_tb+3
        bcc     fadd5a
        bset    0,c_tb+3
fadd5a: inc     c_fe+1
        bne     fadd6
        inc     c_fe
fadd6:  lda     c_tb+3          ; the result's mantissa and the bits below it
        sta     c_fr
        lda     c_tb
        sta     c_lreg+1
        lda     c_tb+1
        sta     c_lreg+2
        lda     c_tb+2
        sta     c_lreg+3
        jmp     rpack
fsubm:  lda     c_tb+3          ; different signs: subtract the magnitudes
        sub     c_tc+3
        sta     c_tb+3
        lda     c_tb+2
        sbc     c_tc+2
        sta     c_tb+2
        lda     c_tb+1
        sbc     c_tc+1
        sta     c_tb+1
        lda     c_tb
        sbc     c_tc
        sta     c_tb
        bcc     fsub1
        ldx     #c_tb           ; the right was larger: its sign
        jsr     c_negx
        lda     c_fsb
        sta     c_fsa
fsub1:  lda     c_tb
        ora     c_tb+1
        ora     c_tb+2
        ora     c_tb+3
        bne     fsub2
        clr     c_fsa
        clr     c_fe+1          ; an exact zero
        bra     fadd6
fsub2:  tst     c_tb
        bmi     fadd6
        lsl     c_tb+3          ; normalise
        rol     c_tb+2
        rol     c_tb+1
        rol     c_tb
        jsr     decexp
        bra     fsub2

; decexp: c_fe = c_fe - 1.
decexp: lda     c_fe+1
        bne     decex1
        dec     c_fe
decex1: dec     c_fe+1
        rts

; signs: c_fsa = the sign of the product or quotient; Z set when the left is zero.
signs:  jsr     unpack2
        lda     c_fsa
        eor     c_fsb
        sta     c_fsa
        clr     c_fe
        clr     c_fe+1
        lda     c_lreg
        rts

; c__fmul: c_lreg = c_lreg * c_ta. The 48-bit product of the mantissas is built in c_fp by
; shift and add; its top 24 bits are the result's mantissa.
c__fmul: bsr    signs
        beq     fmul4
        lda     c_ta
        beq     fmul4
        lda     c_lreg          ; exponent: ea + eb - 127
        add     c_ta
        sta     c_fe+1
        clra
        rola
        sta     c_fe
        lda     c_fe+1
        sub     #127
        sta     c_fe+1
        lda     c_fe
        sbc     #0
        sta     c_fe
        ldx     #5
fmul1:  clr     c_fp,x
        decx
        bpl     fmul1
        lda     #24
        sta     c_cnt
fmul2:  bsr     fpshl
        lsl     c_ta+3
        rol     c_ta+2
        rol     c_ta+1
        bcc     fmul3
        lda     c_fp+5
        add     c_lreg+3
        sta     c_fp+5
        lda     c_fp+4
        adc     c_lreg+2
        sta     c_fp+4
        lda     c_fp+3
        adc     c_lreg+1
        sta     c_fp+3
        ldx     #2
fmul2b: lda     c_fp,x
        adc     #0
        sta     c_fp,x
        decx
        bpl     fmul2b
fmul3:  dec     c_cnt
        bne     fmul2
        tst     c_fp
        bmi     fmul3a
        bsr     fpshl           ; a product below 2: one more bit
        bra     fmul3b
fmul3a: inc     c_fe+1
        bne     fmul3b
        inc     c_fe
fmul3b: lda     c_fp+3          ; the bits below the mantissa
        sta     c_fr
        lda     c_fp+4
        ora     c_fp+5
        beq     fmul3c
        bset    0,c_fr
fmul3c: ldx     #c_fp-1
        jsr     c_mantto
        jmp     rpack
fmul4:  jmp     pack

; fpshl: the product c_fp (48 bits) << 1.
fpshl:  ldx     #5
        clc
fpshl1: rol     c_fp,x
        decx
        bpl     fpshl1
        rts

; c__fdiv: c_lreg = c_lreg / c_ta. 26 quotient bits by restoring division of the mantissas,
; the remainder adding a sticky bit; a division by zero gives the largest exponent.
c__fdiv: bsr    signs
        beq     fmul4
        lda     c_ta
        bne     fdiv1
        inc     c_fe
        bra     fmul4
fdiv1:  lda     c_lreg          ; exponent: ea - eb + 127
        sub     c_ta
        sta     c_fe+1
        clra
        sbc     #0
        sta     c_fe
        lda     c_fe+1
        add     #127
        sta     c_fe+1
        lda     c_fe
        adc     #0
        sta     c_fe
        clr     c_tb            ; remainder and divisor
        clr     c_tc
        ldx     #3
fdiv2:  lda     c_lreg,x
        sta     c_tb,x
        lda     c_ta,x
        sta     c_tc,x
        clr     c_fp,x
        decx
        bne     fdiv2
        clr     c_fp
        lda     #26
        sta     c_cnt
fdiv3:  lsl     c_fp+3
        rol     c_fp+2
        rol     c_fp+1
        rol     c_fp
        lda     c_tb+3
        sub     c_tc+3
        sta     c_tw
        lda     c_tb+2
        sbc     c_tc+2
        tax
        lda     c_tb+1
        sbc     c_tc+1
        sta     c_fsb
        lda     c_tb
        sbc     c_tc
        bcs     fdiv4
        sta     c_tb
        lda     c_fsb
        sta     c_tb+1
        stx     c_tb+2
        lda     c_tw
        sta     c_tb+3
        inc     c_fp+3
fdiv4:  lsl     c_tb+3
        rol     c_tb+2
        rol     c_tb+1
        rol     c_tb
        dec     c_cnt
        bne     fdiv3
        clr     c_fr
        lda     c_tb            ; a remainder: sticky
        ora     c_tb+1
        ora     c_tb+2
        ora     c_tb+3
        beq     fdiv4a
        bset    0,c_fr
fdiv4a: brclr   1,c_fp,fdiv5    ; 26 bits: the quotient was 1 or more
        bsr     qshr
        bcc     fdiv6
        bset    0,c_fr
        bra     fdiv6
fdiv5:  jsr     decexp
fdiv6:  bsr     qshr            ; the mantissa, C the bit below it
        bcc     fdiv7
        bset    7,c_fr
fdiv7:  ldx     #c_fp
        jsr     c_mantto
        jmp     rpack

; qshr: the quotient c_fp (32 bits) >> 1, C the bit shifted out.
qshr:   lsr     c_fp
        ror     c_fp+1
        ror     c_fp+2
        ror     c_fp+3
        rts

; key: turns the float at page-zero address X into a long that compares as the float does:
; the magnitude, negated for a negative sign (both zeros give 0).
key:    lda     0,x
        bpl     key1
        and     #$7F
        sta     0,x
        jmp     c_negx
key1:   rts

; c__fcmp: compares c_lreg with c_ta as floats: A = 0 equal, 1 greater, $80 less; C set for
; less as well, so that unsigned branches also read the order. c_lreg is kept.
c__fcmp: ldx    #3
fcmp1:  lda     c_lreg,x
        sta     c_tc,x
        decx
        bpl     fcmp1
        ldx     #c_lreg
        bsr     key
        ldx     #c_ta
        bsr     key
        jsr     c__lcmp
        sta     c_cnt
        ldx     #3
fcmp2:  lda     c_tc,x
        sta     c_lreg,x
        decx
        bpl     fcmp2
        lda     c_cnt
cflags: clc                     ; C = less
        bpl     cflag1
        sec
cflag1: rts

; c_fzmp: compares the float at c_h:X with 0 (c_xfzmp: at page-zero address X); c_frzmp and
; c_xfrzmp compare c_lreg with 0. Z: zero, N and C: negative. X kept.
c_fzmp: jsr     c_lfet
        bra     fzmp1
c_xfzmp: jsr    c_lxfet
fzmp1:  ldx     #c_ta
        bra     fzmp2
c_frzmp:
c_xfrzmp: stx   c_xs
        ldx     #c_lreg
fzmp2:  lda     0,x
        and     #$7F
        ora     1,x
        ora     2,x
        ora     3,x
        beq     fzmp3
        lda     #1
        tst     0,x
        bpl     fzmp3
        lda     #$80
fzmp3:  ldx     c_xs
        tsta
        bra     cflags

; c_fneg, c_xfneg: c_lreg = -c_lreg. c_fgneg: the float at c_h:X is negated (c_xfgneg: at
; page-zero address X), c_lreg = the result. All keep X.
c_fneg:
c_xfneg: lda    c_lreg
        eor     #$80
        sta     c_lreg
        rts
c_fgneg: jsr    c_lfet
        jsr     c_lswap
        bsr     c_fneg
        jmp     c_lsto
c_xfgneg: jsr   c_lxfet
        jsr     c_lswap
        bsr     c_fneg
        jmp     c_lxsto

; c_ltof, c_xltof: c_lreg = the float of the long in c_lreg; c_ultof: of the unsigned long. X kept.
c_ultof: clr    c_fsa
        bra     ltof1
c_ltof:
c_xltof: lda    c_lreg
        and     #$80
        sta     c_fsa
        beq     ltof1
        stx     c_xs
        ldx     #c_lreg
        jsr     c_negx
        ldx     c_xs
ltof1:  clr     c_fe
        lda     #127+31
        sta     c_fe+1
        lda     c_lreg
        ora     c_lreg+1
        ora     c_lreg+2
        ora     c_lreg+3
        bne     ltof2
        clr     c_fe+1
        bra     ltof3
ltof2:  tst     c_lreg
        bmi     ltof3
        lsl     c_lreg+3
        rol     c_lreg+2
        rol     c_lreg+1
        rol     c_lreg
        dec     c_fe+1
        bra     ltof2
ltof3:  lda     c_lreg+3        ; the top 24 bits are the mantissa, the low 8 below it
        sta     c_fr
        lda     c_lreg+2
        sta     c_lreg+3
        lda     c_lreg+1
        sta     c_lreg+2
        lda     c_lreg
        sta     c_lreg+1
        jmp     rpack

; c_itof, c_uitof: c_lreg = the float of the int c_reg:A; c_xtof, c_uxtof: of the int in X:A.
c_itof: jsr     c_itol
        bra     c_ltof
c_uitof: jsr    c_uitol
        bra     c_ultof
c_xtof: jsr     c_xtol
        bra     c_ltof
c_uxtof: jsr    c_uxtol
        bra     c_ultof

; c_ftol: c_lreg = the long of the float in c_lreg, truncated; beyond the long range the
; result is undefined. X kept.
c_ftol: stx     c_xs
        ldx     #c_lreg
        jsr     unpack
        sta     c_fsa
        lda     c_lreg
        sub     #127            ; the power of two of the leading bit
        bcs     ftol4           ; below 1: 0
        clr     c_lreg
        sub     #23
        beq     ftol3
        bcs     ftol2
        tax                     ; shift left
ftol1:  lsl     c_lreg+3
        rol     c_lreg+2
        rol     c_lreg+1
        rol     c_lreg
        decx
        bne     ftol1
        bra     ftol3
ftol2:  nega                    ; shift right
        tax
ftol2a: lsr     c_lreg+1
        ror     c_lreg+2
        ror     c_lreg+3
        decx
        bne     ftol2a
ftol3:  tst     c_fsa
        bpl     ftol5
        ldx     #c_lreg
        jsr     c_negx
        bra     ftol5
ftol4:  clr     c_lreg
        clr     c_lreg+1
        clr     c_lreg+2
        clr     c_lreg+3
ftol5:  ldx     c_xs
        rts

; c_ftoi: c_reg:A = the int of the float in c_lreg; c_ftox: X:A. c_lreg is used up.
c_ftoi: bsr     c_ftol
        lda     c_lreg+2
        sta     c_reg
        lda     c_lreg+3
        rts
c_ftox: bsr     c_ftol
        ldx     c_lreg+2
        lda     c_lreg+3
        rts
