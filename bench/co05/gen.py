#!/usr/bin/env python3
"""Writes a generated assembly file in the code generator's output shapes: a banner, units
between FL: markers (loads and stores of page-zero and far cells, compares and branches,
loops, runtime calls, switch-like jumps, volatile lines marked VL:), and the end lines.
With --one-unit, a single function holds all the blocks: the shape of a long generated
function, where a walk over every label of the unit per rule would grow with its square.
With --functions, COUNT functions of 4 to 12 blocks each, whatever the lines come to.
Usage: gen.py [--one-unit] LINES OUTPUT | gen.py --functions COUNT OUTPUT"""
import random
import sys

args = sys.argv[1:]
one_unit = args[:1] == ["--one-unit"]
functions = None
if one_unit:
    args = args[1:]
if args[:1] == ["--functions"]:
    functions = int(args[1])
    args = args[1:]
lines_wanted = 1 << 60 if functions is not None else int(args[0])
rng = random.Random(5)
out = ["; C Compiler for MC68HC05 (Norvel Software)", "; Parser V4.3.2 - 29 Apr 2010",
       "; Generator V4.3.2 - 29 Apr 2010", "\tinclude\t\"macro.h05\"", "\tswitch\t.bsct"]
for i in range(64):
    out += ["_z%d:" % i, "\tds.b\t1"]
out.append("\tswitch\t.text")
label = 2
unit = 0


def newlabel():
    global label
    label += 2
    return "L%o" % label


while len(out) < lines_wanted and (functions is None or unit < functions):
    unit += 1
    out += ["_f%d:" % unit, "FL:"]
    blocks = 1 << 30 if one_unit else rng.randint(4, 12)
    for block in range(blocks):
        if len(out) >= lines_wanted:
            break
        a, b = "_z%d" % rng.randrange(64), "_z%d" % rng.randrange(64)
        kind = rng.randrange(8)
        if kind == 0:
            out += ["\tlda\t%s" % a, "\tsta\t%s" % b, "\tlda\t%s" % a, "\tadd\t#%d" % rng.randrange(256), "\tsta\t%s" % a]
        elif kind == 1:
            skip, end = newlabel(), newlabel()
            out += ["\tlda\t%s" % a, "\tcmp\t#0", "\tjbne\t%s" % skip, "\tjbr\t%s" % end, "%s:" % skip,
                    "\tclra", "\tsta\t%s" % b, "%s:" % end]
        elif kind == 2:
            loop = newlabel()
            out += ["\tlda\t#%d" % rng.randrange(1, 20), "%s:" % loop, "\tdeca", "\tsta\t%s" % a, "\tjbne\t%s" % loop]
        elif kind == 3:
            out += ["\tlda\t%s" % a, "\tsta\tc_h", "\tldx\t%s+1" % a, "\tjsr\tc_getw", "\tstx\t%s" % b, "\tsta\t%s" % a]
        elif kind == 4:
            out += ["\tbset\t%d,%s" % (rng.randrange(8), a), "\tlda\t%s" % a, "\tand\t#8", "\tjbeq\t%s" % "L2"]
        elif kind == 5:
            out += ["\tlda\t%s" % a, "VL:", "\ttax", "\tlda\t%s" % b, "\tsta\t,x"]
        elif kind == 6:
            out += ["\tclra", "\ttsta", "\tldx\t#%d" % rng.randrange(256), "\tstx\t%s" % b, "\tjsr\t_f%d" % max(1, unit - 1)]
        else:
            out += ["\tlda\t#%d" % rng.randrange(256), "\tora\t#%d" % rng.randrange(256), "\tand\t#%d" % rng.randrange(256),
                    "\tsta\t%s" % b]
    out += ["L2:", "\trts", "FL:"]
out += ["\txref.b\tc_h", "\txref\tc_getw", "\tend"]
with open(args[1], "w") as f:
    f.write("\n".join(out) + "\n")
