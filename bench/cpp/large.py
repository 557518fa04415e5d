#!/usr/bin/env python3
"""Writes sources whose single lines expand to megabytes, for the preprocessor benchmark.

Usage: large.py FOLDER
FOLDER receives four folders, each with a main.c:
  objlike   a chain of object-like macros, each twice the one before (B17 is B16 B16), down
            to 16 tokens of text: one line that expands to 2^17 times those (2.2 MB)
  funclike  the same made by function-like macros that pass their argument on (H16(x) is
            H15(x) H15(x)), the 16 tokens given as the argument
  refused   the object-like chain one level further: 4.4 MB, past the limit of the tokens a
            line may hold, which cp05 refuses ("macro expansion too large")
  selfinc   main.c includes self.h, which defines the chain of `refused`, expands it on one
            line and includes itself: the line reaches the limit at each level, until cp05
            gives up after 100 errors (sdcpp expands it at each of its 200 levels)
"""
import os
import sys

folder = sys.argv[1]
SEED = "1+1+1+1+1+1+1+1+"


def objectlike(levels):
    lines = [f"#define B0 {SEED}"]
    lines += [f"#define B{i} B{i - 1} B{i - 1}" for i in range(1, levels + 1)]
    return lines + [f"int v = B{levels} 1;"]


def functionlike(levels):
    lines = ["#define H0(x) x x"]
    lines += [f"#define H{i}(x) H{i - 1}(x) H{i - 1}(x)" for i in range(1, levels)]
    return lines + [f"int v = H{levels - 1}({SEED}) 1;"]


def write(case, name, lines):
    os.makedirs(os.path.join(folder, case), exist_ok=True)
    with open(os.path.join(folder, case, name), "w") as f:
        f.write("\n".join(lines) + "\n")


write("objlike", "main.c", objectlike(17))
write("funclike", "main.c", functionlike(17))
write("refused", "main.c", objectlike(18))
write("selfinc", "self.h", objectlike(18) + ['#include "self.h"'])
write("selfinc", "main.c", ['#include "self.h"'])
