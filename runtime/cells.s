; cells.s: the page-zero cells of the run-time library and its pointer primitives.
;
; c_reg (2 bytes), c_h and c_lreg (4 bytes) are the cells that generated code names. The
; bytes around c_h form a small routine in page zero: c_h-1 holds an opcode written by the
; routines below, c_h:c_h+1 its 16-bit operand and c_h+2 an rts. With an indexed opcode
; (16-bit offset) that routine reaches memory at c_h*256 + c_h+1 + X, which is how every
; access through a 16-bit pointer (c_h high byte, X low byte) is made: the 68HC05 has no
; other way to address more than 8 bits through a register. The remaining cells are private
; scratch of the routines; they are not saved by interrupt functions, so routines that use
; them must not run in an interrupt while a main-line call of them is in progress.
        xdef    c_reg,c_h,c_lreg,c_hop,c_hlo,c_ta,c_tb,c_tc,c_xs,c_tw,c_cnt,c_sgn
        xdef    c_fsa,c_fsb,c_fe,c_fp,c_fr,c_pget,c_pput,c_hinit,c_fsp

        switch  .bsct
c_reg:  ds.b    2               ; register cell: high byte of a 16-bit value in A, count
c_hop:  ds.b    1               ; opcode of the page-zero access routine
c_h:    ds.b    1               ; high-byte cell: high byte of a pointer whose low byte is in X
c_hlo:  ds.b    1               ; low byte of the access routine's offset (the byte index)
c_hrts: ds.b    1               ; rts of the access routine
c_lreg: ds.b    4               ; long register: long and float values, big-endian
c_ta:   ds.b    4               ; second operand of long and float routines
c_tb:   ds.b    4               ; work: product, remainder
c_tc:   ds.b    4               ; work
c_xs:   ds.b    1               ; X saved across a routine
c_tw:   ds.b    1               ; one-byte temporary
c_cnt:  ds.b    1               ; loop count
c_sgn:  ds.b    1               ; sign and flag work
c_fsa:  ds.b    1               ; float work: sign of the left operand and result (bit 7)
c_fsb:  ds.b    1               ; sign of the right operand
c_fe:   ds.b    2               ; the result's biased exponent, 16 bits signed
c_fp:   ds.b    6               ; product and quotient
c_fr:   ds.b    1               ; the bits below a float result: bit 7 half an ulp, others sticky
c_fsp:  ds.b    1               ; the frame stack's next free byte (frames.s)

        switch  .text
; c_hinit: makes the access routine's return and empties the frame stack; called once by the
; start-up code.
c_hinit: lda    #$81            ; rts
        sta     c_hrts
        clr     c_fsp
        rts

; c_pget: A = byte at c_h:X + c_hlo. Keeps X.
c_pget: lda     #$D6            ; lda offset16,x
        sta     c_hop
        jmp     c_hop

; c_pput: byte at c_h:X + c_hlo = A. Keeps A and X.
c_pput: sta     c_tw
        lda     #$D7            ; sta offset16,x
        sta     c_hop
        lda     c_tw
        jmp     c_hop
