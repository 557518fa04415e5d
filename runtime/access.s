; access.s: byte, word and long access through a 16-bit pointer, long moves, bit-fields
; through a pointer, block copies, eeprom writes, calls through a pointer and the long
; switch table.
;
; A 16-bit pointer is its high byte in c_h and its low byte in X; every access goes through
; the page-zero access routine of cells.s. Eeprom writes are plain stores: the simulated
; target has no programming delay. The internal long helpers c_lfet, c_lxfet, c_lsto,
; c_lxsto and c_lswap serve the long and float routines.
        xdef    c_getb,c_getw,c_getl,c_putb,c_putw,c_putl
        xdef    c_ltor,c_xltor,c_rtol,c_rtoxl
        xdef    c_bitf0,c_bitf1,c_eewbf,c_eewrc,c_eewrw,c_eewrl,c_eewstr
        xdef    c_xxmov,c_stmov,c_xdmov,c_dxmov,c_call,c_calla,c_callw,c_jltab
        xdef    c_lfet,c_lxfet,c_lsto,c_lxsto,c_lswap
        xref.b  c_reg,c_h,c_lreg,c_hop,c_hlo,c_ta,c_tb,c_xs,c_tw,c_cnt,c_sgn
        xref    c_pget,c_pput

        switch  .text
; c_getb: A = byte at c_h:X. Keeps X.
c_getb: clr     c_hlo
        jmp     c_pget

; c_getw: X:A = word at c_h:X (X high byte), the flags N and Z by A. The high byte is read
; first: a 16-bit counter's high byte latches its low byte until that is read.
c_getw: clr     c_hlo
        jsr     c_pget
        sta     c_tw
        lda     #1
        sta     c_hlo
        jsr     c_pget
        ldx     c_tw
        tsta
        rts

; c_getl, c_ltor: c_lreg = long at c_h:X; c_xltor: at page-zero address X. Keep X.
c_getl:
c_ltor: jsr     c_lfet
        bra     tatol
c_xltor: jsr    c_lxfet
tatol:  lda     c_ta
        sta     c_lreg
        lda     c_ta+1
        sta     c_lreg+1
        lda     c_ta+2
        sta     c_lreg+2
        lda     c_ta+3
        sta     c_lreg+3
        ldx     c_xs
        rts

; c_putb, c_eewrc: byte at c_h:X = A. Keep A and X.
c_putb:
c_eewrc: clr    c_hlo
        jmp     c_pput

; c_putw, c_eewrw: word at c_h:X = c_reg:A (c_reg high byte). Keep A and X.
c_putw:
c_eewrw: sta    c_sgn
        lda     #1
        sta     c_hlo
        lda     c_sgn
        jsr     c_pput
        clr     c_hlo
        lda     c_reg
        jsr     c_pput
        lda     c_sgn
        rts

; c_putl, c_rtol, c_eewrl: long at c_h:X = c_lreg; c_rtoxl: at page-zero address X. Keep X.
c_putl:
c_eewrl:
c_rtol: stx     c_xs
        jmp     c_lsto
c_rtoxl: stx    c_xs
        jmp     c_lxsto

; c_lfet: c_ta = long at c_h:X; c_lxfet: at page-zero address X. Both save X in c_xs.
c_lfet: stx     c_xs
        clr     c_hlo
        jsr     c_pget
        sta     c_ta
        inc     c_hlo
        jsr     c_pget
        sta     c_ta+1
        inc     c_hlo
        jsr     c_pget
        sta     c_ta+2
        inc     c_hlo
        jsr     c_pget
        sta     c_ta+3
        rts
c_lxfet: stx    c_xs
        lda     0,x
        sta     c_ta
        lda     1,x
        sta     c_ta+1
        lda     2,x
        sta     c_ta+2
        lda     3,x
        sta     c_ta+3
        rts

; c_lsto: long at c_h:c_xs = c_lreg; c_lxsto: at page-zero address c_xs. X = c_xs after.
c_lsto: ldx     c_xs
        clr     c_hlo
        lda     c_lreg
        jsr     c_pput
        inc     c_hlo
        lda     c_lreg+1
        jsr     c_pput
        inc     c_hlo
        lda     c_lreg+2
        jsr     c_pput
        inc     c_hlo
        lda     c_lreg+3
        jmp     c_pput
c_lxsto: ldx    c_xs
        lda     c_lreg
        sta     0,x
        lda     c_lreg+1
        sta     1,x
        lda     c_lreg+2
        sta     2,x
        lda     c_lreg+3
        sta     3,x
        rts

; c_lswap: exchanges c_lreg and c_ta.
c_lswap: ldx    #3
swap1:  lda     c_lreg,x
        sta     c_tw
        lda     c_ta,x
        sta     c_lreg,x
        lda     c_tw
        sta     c_ta,x
        decx
        bpl     swap1
        rts

; c_bitf0: byte at c_h:X = its bits under the mask A, the other bits from c_reg.
; c_bitf1: the same for the byte after it with c_reg+1. Both keep X.
c_bitf1: sta    c_cnt
        lda     #1
        sta     c_hlo
        lda     c_reg+1
        bra     bitf
c_bitf0: sta    c_cnt
        clr     c_hlo
        lda     c_reg
bitf:   sta     c_sgn
        jsr     c_pget
        eor     c_sgn
        and     c_cnt
        eor     c_sgn
        jmp     c_pput

; c_eewbf: as c_bitf0, then the pointer c_h:X moves on to the next byte.
c_eewbf: bsr    c_bitf0
        incx
        bne     eewbf1
        inc     c_h
eewbf1: rts

; c_xxmov: copies A+1 bytes from c_reg:c_reg+1 (a 16-bit address, high byte first) to c_h:X.
; c_eewstr: copies A bytes (1 to 255) the same way. Both keep c_h.
c_xxmov: inca
c_eewstr: sta   c_cnt
        stx     c_tb+3
        lda     c_h
        sta     c_tb+2
        sta     c_sgn
        lda     c_reg
        sta     c_tb
        lda     c_reg+1
        sta     c_tb+1
        clrx
xmov1:  lda     c_tb            ; source byte
        sta     c_h
        lda     c_tb+1
        sta     c_hlo
        jsr     c_pget
        sta     c_tw
        lda     c_tb+2          ; to the target
        sta     c_h
        lda     c_tb+3
        sta     c_hlo
        lda     c_tw
        jsr     c_pput
        inc     c_tb+1
        bne     xmov2
        inc     c_tb
xmov2:  inc     c_tb+3
        bne     xmov3
        inc     c_tb+2
xmov3:  dec     c_cnt
        bne     xmov1
        lda     c_sgn
        sta     c_h
        rts

; c_stmov: copies A bytes from page-zero address c_reg+1 to page-zero address X.
; c_xdmov: copies c_reg bytes from page-zero address A to page-zero address X.
; c_dxmov: copies c_reg bytes from page-zero address X to page-zero address A.
; The source pointer walks in c_tb: c_reg is left as it was.
c_dxmov: stx    c_tb
        tax
        lda     c_reg
        bra     stmov1
c_xdmov: sta    c_tb
        lda     c_reg
        bra     stmov1
c_stmov: sta    c_cnt
        lda     c_reg+1
        sta     c_tb
        lda     c_cnt
stmov1: sta     c_cnt
        stx     c_xs
stmov2: ldx     c_tb
        lda     0,x
        inc     c_tb
        ldx     c_xs
        sta     0,x
        inc     c_xs
        dec     c_cnt
        bne     stmov2
        rts

; c_call: calls the function at c_h:X, A passed on. c_calla: at c_h:A, X passed on. Entered
; by jsr; the callee's rts returns to the caller.
c_call: stx     c_hlo
        ldx     #$CC            ; jmp extended
        stx     c_hop
        jmp     c_hop
c_calla: sta    c_hlo
        lda     #$CC
        sta     c_hop
        jmp     c_hop
; c_callw: calls the function at c_h (high byte) and c_h+1 (low byte), X:A passed on.
c_callw: sta    c_ta
        lda     #$CC
        sta     c_hop
        lda     c_ta
        jmp     c_hop

; c_jltab: jumps by the table at c_h:X for the value in c_lreg. The table: a count word, that
; many entries of a long value and a label word, then the default label word. Entered by jmp.
c_jltab: stx    c_hlo
        clrx
        jsr     c_pget          ; count
        sta     c_tb
        incx
        jsr     c_pget
        sta     c_tb+1
        ldx     #2
jltab1: txa                     ; the pointer moves over X bytes
        add     c_hlo
        sta     c_hlo
        bcc     jltab2
        inc     c_h
jltab2: clrx
        lda     c_tb
        ora     c_tb+1
        beq     jltab5          ; no entry left: the default label
jltab3: jsr     c_pget
        cmp     c_lreg,x
        bne     jltab4
        incx
        cpx     #4
        bne     jltab3
        bra     jltab5          ; X = 4: the entry's label
jltab4: lda     c_tb+1
        bne     jltab6
        dec     c_tb
jltab6: dec     c_tb+1
        ldx     #6
        bra     jltab1
jltab5: jsr     c_pget
        sta     c_tw
        incx
        jsr     c_pget
        sta     c_hlo
        lda     c_tw
        sta     c_h
        lda     #$CC
        sta     c_hop
        jmp     c_hop
