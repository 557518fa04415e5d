#!/usr/bin/env python3
"""Writes a C source built of X-macro lists for the preprocessor benchmark.

Usage: xmacro.py LINES FOLDER
FOLDER receives main.c (about LINES lines) and xm.h. Each block of main.c defines an X-macro
list of eight entries over continued lines and expands it three times: into declarations
whose names are pasted with '##', into a table of names made by '#' and into an enumeration;
a sum nests six calls deep, each level pasting a name and stringizing its operand.
"""
import os
import sys

lines = int(sys.argv[1])
folder = sys.argv[2]
os.makedirs(folder, exist_ok=True)

header = [
    "#ifndef XM_H",
    "#define XM_H",
    "#define CAT(a, b) a ## b",
    "#define CAT3(a, b, c) a ## b ## c",
    "#define STR(x) #x",
    "#define XSTR(x) STR(x)",
    "#define DECLARE(name, type, init) type CAT(var_, name) = init;",
    "#define NAMEOF(name, type, init) STR(name),",
    "#define ENUMOF(name, type, init) CAT3(k_, name, _id),",
    "#define SIZEOF(name, type, init) + sizeof(type)",
    "#define K1 1",
    "#define K2 2",
    "#define K3 3",
    "#define K4 4",
    "#define K5 5",
    "#define K6 6",
    "#define W1(x) ((x) + CAT(K, 1))",
    "#define W2(x) (W1(x) * CAT(K, 2))",
    "#define W3(x) (W2(x) - CAT(K, 3))",
    "#define W4(x) (W3(x) ^ CAT(K, 4))",
    "#define W5(x) (W4(x) | CAT(K, 5))",
    "#define W6(x) (W5(x) & CAT(K, 6))",
    "#define TRACE(x) { STR(x), x }",
    "#endif",
]
with open(os.path.join(folder, "xm.h"), "w") as f:
    f.write("\n".join(header) + "\n")

types = ["int", "char", "long", "unsigned", "short", "int", "long", "char"]
out = ['#include "xm.h"']
i = 0
while len(out) < lines:
    out.append(f"#define LIST{i}(X) \\")
    for j, t in enumerate(types):
        tail = " \\" if j + 1 < len(types) else ""
        out.append(f"    X(f{i}_{j}, {t}, {i * 8 + j}){tail}")
    out.append(f"LIST{i}(DECLARE)")
    out.append(f"const char *names{i}[] = {{ LIST{i}(NAMEOF) 0 }};")
    out.append(f"enum e{i} {{ LIST{i}(ENUMOF) k_end{i} }};")
    out.append(f"int size{i} = 0 LIST{i}(SIZEOF);")
    out.append(f"int deep{i} = W6(W5(W4(W3(W2(W1(var_f{i}_0))))));")
    out.append(f"struct {{ const char *s; int v; }} trace{i} = TRACE(W2(var_f{i}_{i % 8}));")
    out.append(f"const char *where{i} = XSTR(__LINE__) \"-\" STR(block {i});")
    i += 1
with open(os.path.join(folder, "main.c"), "w") as f:
    f.write("\n".join(out) + "\n")
