; cells.s: the page-zero cells of the run-time library and its pointer primitives.
;
; c_reg (2 bytes), c_h and c_lreg (4 bytes) are the cells that generated code names. The
; bytes around c_h form a small routine in page zero: c_h-1 holds an opcode written by the
; routines below, c_h:c_h+1 its 16-bit operand and c_h+2 an rts. With an indexed opcode
; (16-bit offset) that routine reaches memory at c_h*256 + c_h+1 + X, which is how every
; access through a 16-bit pointer (c_h high byte, X low byte) is made: the 68HC05 has no
; other way to address more than 8 bits through a register. The work cells from c_ta to c_fpa
; are private scratch of the routines: an interrupt function that calls saves them on the frame
; stack (c_isave) and takes them back (c_irest), so that the routines it runs leave the work of
; an interrupted routine as it was.
;
; c_stack is how many bytes of the 68HC05's stack a routine of the library uses below its own
; return address at most (its calls of other routines): the linker adds it to each call of a
; routine when it works out the stack that a program's deepest call chain needs.
        xdef    c_reg,c_h,c_lreg,c_hop,c_hlo,c_ta,c_tb,c_tc,c_xs,c_tw,c_cnt,c_sgn
        xdef    c_fsa,c_fsb,c_fe,c_fp,c_fr,c_fpa,c_pget,c_pput,c_hinit,c_fsp,c_fcnt
        xdef    c_isave,c_irest,c_stack,c_irec
        xref    c_fstk,c_fover

c_stack: equ    8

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
c_fpa:  ds.b    1               ; the frame byte in hand (frames.s)
c_fsp:  ds.b    1               ; the frame stack's next free byte (frames.s)
c_fcnt: ds.b    1               ; self-calls in progress: records of frames on the frame stack

        switch  .text
; c_hinit: makes the access routine's return and empties the frame stack; called once by the
; start-up code.
c_hinit: lda    #$81            ; rts
        sta     c_hrts
        clr     c_fsp
        clr     c_fcnt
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

; The work cells that c_isave and c_irest keep, and the bytes of their record on the frame
; stack (the cells, their end address and their size), which the linker keeps free above the
; self-calls' records.
nwork:  equ     c_fsp-c_ta
c_irec: equ     nwork+2

; c_isave: pushes the work cells on the frame stack, as a record of a frame's (their bytes,
; their end address and their size), which the debugger's walk over the records passes by.
; Called by an interrupt function after it saved c_reg, c_h and c_lreg, which this uses. The
; record's bytes are claimed (c_fsp moved past them) before they are written, so that an
; interrupt between two instructions finds nothing of it above c_fsp.
c_isave: lda    c_fsp
        sta     c_reg           ; the record's first byte
        add     #nwork+2
        bcc     isave1
        jmp     c_fover
isave1: sta     c_fsp
        tax
        lda     #c_fsp          ; the end address of the cells
        sta     c_fstk-2,x
        lda     #nwork
        sta     c_fstk-1,x
        ldx     #nwork
isave2: lda     c_ta-1,x        ; the cells from the last
        sta     c_lreg
        stx     c_reg+1
        txa
        add     c_reg
        tax
        lda     c_lreg
        sta     c_fstk-1,x
        ldx     c_reg+1
        decx
        bne     isave2
        rts

; c_irest: takes the work cells back from the frame stack; the interrupt function then
; restores c_reg, c_h and c_lreg. The record is released once it is read.
c_irest: lda    c_fsp
        sub     #nwork+2
        sta     c_reg           ; the record's first byte
        ldx     #nwork
irest1: stx     c_reg+1
        txa
        add     c_reg
        tax
        lda     c_fstk-1,x
        ldx     c_reg+1
        sta     c_ta-1,x
        decx
        bne     irest1
        lda     c_reg
        sta     c_fsp
        rts
