#!/usr/bin/env python3
"""Writes a source whose functions each include a guarded header, for the preprocessor benchmark.

Usage: guarded.py FUNCTIONS FOLDER
FOLDER receives four headers, each a comment block and then one `#ifndef NAME_H` group of some
250 lines (register definitions, field macros, prototypes), and two sources using them:
main.c, FUNCTIONS small functions each after an `#include` of one of the headers (the way a
generated source or a unity build includes what each part needs), and once.c, the same
functions after the four headers included once at the top. Both give the same declarations
and functions (main.c's text repeats the headers' comment blocks).
"""
import os
import sys

functions = int(sys.argv[1])
folder = sys.argv[2]
os.makedirs(folder, exist_ok=True)

BLOCKS = ["port", "timer", "serial", "adc"]
REGISTERS = 40
for b, block in enumerate(BLOCKS):
    up = block.upper()
    h = [
        "/*",
        f" * {block}: register, bit and field definitions and the helpers that use them.",
        " */",
        f"#ifndef {up}_H",
        f"#define {up}_H",
        "",
        f"#define {up}_BASE 0x{0x40 + b * 0x20:04X}u",
        f"#define {up}_REG(off) (*(volatile unsigned char *)({up}_BASE + (off)))",
    ]
    for r in range(REGISTERS):
        h += [
            f"#define {up}{r} {up}_REG({r})",
            f"#define {up}{r}_ADDR ({up}_BASE + {r}u)",
            f"#define {up}{r}_BIT0 0",
            f"#define {up}{r}_BIT0_MASK (1u << {up}{r}_BIT0)",
            f"#define {up}{r}_FIELD_SHIFT 2",
            f"#define {up}{r}_FIELD_MASK (7u << {up}{r}_FIELD_SHIFT)",
        ]
    h += [
        f"#define {up}_SET(r, m) ((r) |= (m))",
        f"#define {up}_CLEAR(r, m) ((r) &= (unsigned char)~(m))",
        f"#define {up}_FIELD(r, v) (((v) << r##_FIELD_SHIFT) & r##_FIELD_MASK)",
        f"#define {up}_VALUE(a) ((a) + {up}_BASE)",
        f"int {block}_init(void);",
        f"int {block}_read(int channel);",
        f"void {block}_write(int channel, int value);",
        "",
        f"#endif",
    ]
    with open(os.path.join(folder, f"{block}.h"), "w") as f:
        f.write("\n".join(h) + "\n")


def function(i):
    up = BLOCKS[i % len(BLOCKS)].upper()
    return f"int f{i}(int a) {{ {up}_SET({up}{i % REGISTERS}, {up}{i % REGISTERS}_BIT0_MASK); return {up}_VALUE(a) + {i}; }}"


each = []
for i in range(functions):
    each.append(f'#include "{BLOCKS[i % len(BLOCKS)]}.h"')
    each.append(function(i))
with open(os.path.join(folder, "main.c"), "w") as f:
    f.write("\n".join(each) + "\n")
once = [f'#include "{block}.h"' for block in BLOCKS] + [function(i) for i in range(functions)]
with open(os.path.join(folder, "once.c"), "w") as f:
    f.write("\n".join(once) + "\n")
