#!/usr/bin/env python3
"""Writes a macro-heavy C source for the preprocessor benchmark.

Usage: gen.py LINES FOLDER
FOLDER receives main.c (about LINES lines) and the headers it includes: a chain of ten
nested headers, each with an include guard, function-like macros built on the previous
header's, and conditional groups; main.c calls the macros inside conditional groups and
includes a guarded header again every few hundred lines.
"""
import os
import sys

lines = int(sys.argv[1])
folder = sys.argv[2]
os.makedirs(folder, exist_ok=True)

DEPTH = 10
for k in range(DEPTH):
    h = [f"#ifndef H{k}_H", f"#define H{k}_H"]
    if k + 1 < DEPTH:
        h.append(f'#include "h{k + 1}.h"')
    h.append(f"#define LEVEL{k} {k}")
    if k + 1 < DEPTH:
        h.append(f"#define ADD{k}(a, b) ADD{k + 1}((a), (b)) + LEVEL{k}")
        h.append(f"#define MUL{k}(a, b) MUL{k + 1}((a), (b)) * (LEVEL{k} + 1)")
    else:
        h.append(f"#define ADD{k}(a, b) ((a) + (b))")
        h.append(f"#define MUL{k}(a, b) ((a) * (b))")
    h.append(f"#define SEL{k}(c, a, b) ((c) ? ADD{k}(a, b) : MUL{k}(a, b))")
    h.append(f"#define NAME{k}(x) value_ ## x ## _{k}")
    h.append(f"#if LEVEL{k} % 2 == 0")
    h.append(f"#define EVEN{k} 1")
    h.append("#else")
    h.append(f"#define EVEN{k} 0")
    h.append("#endif")
    h.append(f"#endif")
    with open(os.path.join(folder, f"h{k}.h"), "w") as f:
        f.write("\n".join(h) + "\n")

out = ['#include "h0.h"', "#define FEATURE 1", "#define LIMIT 40"]
i = 0
while len(out) < lines:
    k = i % (DEPTH - 1)
    out.append(f"#if defined(FEATURE) && EVEN{k} && {i % 50} < LIMIT")
    out.append(f"int NAME{k}({i}) = SEL{k}({i} & 1, ADD{k + 1}({i}, 1), MUL{k}({i}, 2));")
    out.append(f"int NAME{k + 1}({i}) = ADD{k}(MUL{k + 1}({i}, 3), SEL{k + 1}(0, {i}, {i}));")
    out.append("#elif LIMIT > 10")
    out.append(f"long NAME{k}({i}) = MUL{k}(ADD{k}({i}, {i}), {i});")
    out.append("#else")
    out.append(f"char skipped_{i}[] = \"never\";")
    out.append("#endif")
    out.append(f"/* block {i} */ static const int plain_{i} = {i} + LEVEL{k};")
    if i % 40 == 0:
        out.append(f'#include "h{k}.h"')
    i += 1
with open(os.path.join(folder, "main.c"), "w") as f:
    f.write("\n".join(out) + "\n")
