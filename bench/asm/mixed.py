#!/usr/bin/env python3
"""Writes the same large 68HC05 program of mixed statements in ca05's syntax and in sdas6808's.

Each block has equates computed from earlier equates, a data table of bytes, words and text
that refers to labels before and after it, instructions whose operands are expressions, and
forward branches and calls (to the block's end and to the next block).
Usage: mixed.py LINES ca05.s sdas.s
"""
import sys

lines_wanted = int(sys.argv[1])
ca = []
sd = ["        .area   CODE"]


def both(ca_line, sd_line=None):
    ca.append(ca_line)
    sd.append(ca_line if sd_line is None else sd_line)


def equate(name, expr):
    # ca05 writes an equate with a label, sdas6808 with '='.
    both("%-8s equ     %s" % (name + ":", expr), "%-8s =       %s" % (name, expr))


block = 0
while len(ca) < lines_wanted:
    n = block
    k, m, e = "k%d" % n, "m%d" % n, "e%d" % n
    equate(k, "0x40+%d*2" % (n % 32))
    equate(m, "(%s&0x0f)|0x30" % k)
    equate(e, "%s*3+%s/4-%d" % (k, m, n % 7))
    both("t%d:     fcb     1,2,%s,%s,%s&0x7f" % (n, k, m, e), "t%d:     .db     1,2,%s,%s,%s&0x7f" % (n, k, m, e))
    both("        fdb     t%d,f%d+3,g%d" % (n, n, n), "        .dw     t%d,f%d+3,g%d" % (n, n, n))
    both('        fcc     "block"', '        .ascii  "block"')
    both("f%d:     lda     #%s-0x10" % (n, k))
    both("        ldx     #(%s+1)/2" % m)
    both("        beq     g%d" % n)
    both("        sta     %s" % k, "        sta     *%s" % k)
    both("        add     #%s*2&0x7f" % m)
    both("        bne     h%d" % n)
    both("        lda     t%d+1" % n)
    both("        cmp     #%s+%s-0x60" % (k, m))
    both("        bcs     h%d" % n)
    both("        ora     %s+1" % m, "        ora     *%s+1" % m)
    both("        jsr     f%d" % (n + 1))
    both("h%d:     inca" % n)
    both("        sub     t%d+2" % n)
    both("        bmi     g%d" % n)
    both("        eor     #%s^0x55" % m)
    both("g%d:     rts" % n)
    block += 1
both("f%d:     rts" % block)

with open(sys.argv[2], "w") as f:
    f.write("\n".join(ca) + "\n")
with open(sys.argv[3], "w") as f:
    f.write("\n".join(sd) + "\n")
