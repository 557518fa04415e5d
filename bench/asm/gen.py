#!/usr/bin/env python3
"""Writes the same large 68HC05 program in ca05's syntax and in sdas6808's syntax.

Each block has a global label, every addressing form of the instruction set, bit
instructions, a macro call, local labels with forward branches, and calls to the next
block (forward) and jumps to the previous one (backward).
Usage: gen.py LINES ca05.s sdas.s
"""
import sys

lines_wanted = int(sys.argv[1])
ca, sd = [], []

ca += ["swap:   macro", "        lda     \\1", "        ldx     \\2", "        stx     \\1", "        sta     \\2", "        endm"]
sd += ["        .area   CODE", "        .macro  swap a,b", "        lda     a", "        ldx     b", "        stx     a",
       "        sta     b", "        .endm"]

# (ca05 operand syntax, sdas6808 operand syntax) of each form; sdas6808 writes a bit number
# with '#' and forces direct addressing of a bit instruction with '*'.
body = [
    ("lda     #0x12", None), ("lda     0x12", None), ("lda     0x1234", None), ("lda     ,x", None),
    ("lda     5,x", None), ("lda     0x300,x", None), ("sta     0x80", None), ("sta     0x1234,x", None),
    ("add     #1", None), ("sub     0x20", None), ("cmp     3,x", None), ("and     #0x0f", None),
    ("ora     0x1000", None), ("eor     ,x", None), ("adc     #2", None), ("sbc     0x21", None),
    ("bit     #0x80", None), ("cpx     #10", None), ("ldx     0x30", None), ("stx     0x31", None),
    ("inc     0x40", None), ("dec     ,x", None), ("clr     2,x", None), ("com     0x41", None),
    ("neg     0x42", None), ("lsl     0x43", None), ("lsr     ,x", None), ("asr     4,x", None),
    ("rol     0x44", None), ("ror     0x45", None), ("tst     0x46", None),
    ("inca", None), ("decx", None), ("clra", None), ("tax", None), ("txa", None), ("nop", None),
    ("mul", None), ("sec", None), ("clc", None),
    ("bset    3,0x10", "bset    #3,*0x10"), ("bclr    4,0x11", "bclr    #4,*0x11"),
    ("brset   1,0x20,1$", "brset   #1,*0x20,1$"), ("brclr   2,0x21,2$", "brclr   #2,*0x21,2$"),
    ("beq     1$", None), ("bne     2$", None), ("bcc     1$", None), ("bmi     2$", None),
]

n = 0
block = 0
while len(ca) < lines_wanted:
    label = "f%d" % block
    ca.append(label + ":")
    sd.append(label + ":")
    for c, s in body:
        ca.append("        " + c)
        sd.append("        " + (s or c))
    ca.append("        swap    0x50,0x51")
    sd.append("        swap    0x50,0x51")
    ca.append("1$:     jsr     f%d" % (block + 1))
    sd.append("1$:     jsr     f%d" % (block + 1))
    ca.append("2$:     bra     1$")
    sd.append("2$:     bra     1$")
    if block > 0:
        ca.append("        jmp     f%d" % (block - 1))
        sd.append("        jmp     f%d" % (block - 1))
    ca.append("        rts")
    sd.append("        rts")
    block += 1
ca.append("f%d:    rts" % block)
sd.append("f%d:    rts" % block)

with open(sys.argv[2], "w") as f:
    f.write("\n".join(ca) + "\n")
with open(sys.argv[3], "w") as f:
    f.write("\n".join(sd) + "\n")
