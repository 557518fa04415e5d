#!/usr/bin/env python3
"""Writes a device-header set and a source using it for the preprocessor benchmark.

Usage: devhdr.py LINES FOLDER
FOLDER receives main.c and eight headers, about LINES lines in all, in the shape of the
headers that come with a microcontroller: one per peripheral block (ports, timers, serial
lines, converters, ...), each a long run of documented register definitions: the register
itself as a volatile object at its address, its address, the bit number and the mask of each
bit, shift and mask of each multi-bit field and a macro that places a value in the field;
variant checks with `#if defined(...)` choose registers and reset values for the part, and a
few function-like helpers read and write fields. A master header includes the others behind
include guards. main.c includes it and defines small functions (456 for every 20,000
lines of the set) that set and test bits and fields of the registers.
Everything is made up here: the register names and addresses follow a pattern, not a part.
"""
import os
import sys

lines = int(sys.argv[1])
folder = sys.argv[2]
os.makedirs(folder, exist_ok=True)

BLOCKS = ["PORT", "TIM", "SCI", "SPI", "ADC", "KBI", "CLK", "FLS"]
VARIANTS = ["DEV_VARIANT_A", "DEV_VARIANT_B", "DEV_HAS_EXTRA_PINS"]
# Each register takes about this many lines of its header (the blocks of definitions below).
REGISTER_LINES = 34
FUNCTION_LINES = 8
functions = max(8, lines * 456 // 20000)
registers = max(len(BLOCKS), (lines - functions * FUNCTION_LINES) // REGISTER_LINES)
per_block = registers // len(BLOCKS)


def regname(b, r):
    return f"{BLOCKS[b]}{r}"


headers = []
for b, block in enumerate(BLOCKS):
    guard = f"DEV_{block}_H"
    h = [
        "/*",
        f" * {block} block: register, bit and field definitions.",
        " *",
        " * Each register: its object at its address, the address itself, and for each bit",
        " * its number and its mask; multi-bit fields have a shift, a mask and a macro that",
        " * places a value.",
        " */",
        f"#ifndef {guard}",
        f"#define {guard}",
        "",
        '#include "devbase.h"',
        "",
        f"#define {block}_BASE 0x{0x40 + b * 0x200:04X}u",
        f"#define {block}_REG(off) (*(volatile unsigned char *)({block}_BASE + (off)))",
        "",
    ]
    for r in range(per_block):
        name = regname(b, r)
        off = r * 2
        h += [
            "/*",
            f" * {name}: {block.lower()} register {r}",
            f" * Offset 0x{off:02X} from {block}_BASE; reset value below.",
            " */",
            f"#define {name}_OFFSET 0x{off:02X}",
            f"#define {name}_ADDR ({block}_BASE + {name}_OFFSET)",
            f"#define {name} {block}_REG({name}_OFFSET)",
        ]
        for bit in range(4):
            h.append(f"#define {name}_B{bit} {bit}            /* bit {bit} */")
            h.append(f"#define {name}_B{bit}_MASK (1u << {name}_B{bit})")
        h += [
            f"#define {name}_FLD_SHIFT 4",
            f"#define {name}_FLD_MASK (0x0Fu << {name}_FLD_SHIFT)",
            f"#define {name}_FLD(x) (((x) << {name}_FLD_SHIFT) & {name}_FLD_MASK)",
            f"#if defined({VARIANTS[r % 3]}) && !defined(DEV_NO_{block})",
            f"#define {name}_RESET 0x{(r * 37) & 0xFF:02X}u",
            f"#define {name}_HAS_FLD 1",
            f"#elif defined({VARIANTS[(r + 1) % 3]})",
            f"#define {name}_RESET 0x00u",
            f"#define {name}_HAS_FLD 0",
            "#else",
            f"#define {name}_RESET 0xFFu",
            f"#define {name}_HAS_FLD 1",
            "#endif",
            f"#if {name}_HAS_FLD",
            f"#define {name}_SET_FLD(x) DEV_SET_FIELD({name}, {name}_FLD, x)",
            "#else",
            f"#define {name}_SET_FLD(x) ((void)0)",
            "#endif",
            "",
        ]
    h += [f"#endif /* {guard} */", ""]
    headers.append(h)

base = [
    "/* Definitions shared by the block headers. */",
    "#ifndef DEV_BASE_H",
    "#define DEV_BASE_H",
    "#if !defined(DEV_VARIANT_A) && !defined(DEV_VARIANT_B)",
    "#define DEV_VARIANT_A 1",
    "#endif",
    "#define DEV_BIT(n) (1u << (n))",
    "#define DEV_SET_BIT(reg, n) ((reg) |= DEV_BIT(n))",
    "#define DEV_CLR_BIT(reg, n) ((reg) &= (unsigned char)~DEV_BIT(n))",
    "#define DEV_TST_BIT(reg, n) (((reg) & DEV_BIT(n)) != 0)",
    "#define DEV_GET_FIELD(reg, f) (((reg) & f##_MASK) >> f##_SHIFT)",
    "#define DEV_SET_FIELD(reg, f, x) ((reg) = (unsigned char)(((reg) & ~f##_MASK) | f(x)))",
    "#endif",
    "",
]
with open(os.path.join(folder, "devbase.h"), "w") as f:
    f.write("\n".join(base))
master = ["/* The part: every block. */", "#ifndef DEV_H", "#define DEV_H"]
for b, block in enumerate(BLOCKS):
    name = f"dev{block.lower()}.h"
    with open(os.path.join(folder, name), "w") as f:
        f.write("\n".join(headers[b]))
    master.append(f'#include "{name}"')
master += ["#endif", ""]
with open(os.path.join(folder, "dev.h"), "w") as f:
    f.write("\n".join(master))

out = ['#define DEV_VARIANT_B 1', '#include "dev.h"', '#include "dev.h"', ""]
for i in range(functions):
    b = i % len(BLOCKS)
    r = (i * 7) % per_block
    name = regname(b, r)
    other = regname((b + 1) % len(BLOCKS), (r + 3) % per_block)
    out += [
        f"unsigned char poll{i}(unsigned char v)",
        "{",
        f"  DEV_SET_BIT({name}, {name}_B{i % 4});",
        f"  if (DEV_TST_BIT({other}, {other}_B{(i + 1) % 4})) {name}_SET_FLD(v);",
        f"  {other} = (unsigned char)({other}_RESET | {other}_FLD(DEV_GET_FIELD({name}, {name}_FLD)));",
        f"  return (unsigned char)({name} & ({name}_B0_MASK | {name}_B3_MASK));",
        "}",
        "",
    ]
with open(os.path.join(folder, "main.c"), "w") as f:
    f.write("\n".join(out))
