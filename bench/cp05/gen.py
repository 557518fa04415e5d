# Writes a C unit of about LINES lines: many functions with loops, switches, structs and longs,
# every one different enough that nothing is pooled or folded away. Labels are numbered
# across the whole unit (at most 32767 of them), so most lines are straight-line work.
import os
import sys

lines, folder = int(sys.argv[1]), sys.argv[2]
os.makedirs(folder, exist_ok=True)
out = ["struct rec { int a, b; long total; unsigned char tag; };", "struct rec recs[8];", "long grand;", ""]
n = 0
while len(out) < lines:
    out += [
        "int f%d(int x, long y) {" % n,
        "  int i, s = %d;" % (n % 97),
        "  long acc = y;",
        "  struct rec *r = &recs[x & 7];",
        "  for (i = 0; i < x; i++) {",
        "    if (i == %d) continue;" % (n % 13),
        "    s += i * %d;" % (n % 7 + 1),
        "    acc += (long)s << %d;" % (n % 5),
        "  }",
        "  while (s > %d) s -= %d;" % (1000 + n, n % 11 + 3),
        "  switch (x & 15) {",
        "    case 0: r->a = s; break;",
        "    case 1: r->b = s + %d; break;" % n,
        "    case 2: case 3: r->total = acc; break;",
        "    case 4: r->tag = (unsigned char)(acc >> 24); break;",
        "    case 5: r->tag = (unsigned char)acc; break;",
        "    default: grand += acc;",
        "  }",
        "  do { acc = acc / 3 + %d; } while (acc > %dL);" % (n % 17, 100000 + n),
    ]
    # Straight-line work: labels are a unit-wide resource, so most lines take none.
    for k in range(40):
        out.append("  %s = (%s %s %d) %s (s >> %d);" % (
            ["s", "r->a", "r->b", "acc"][k % 4], ["s", "acc", "r->b", "x"][(k + n) % 4],
            "+-*^"[k % 4], (k * 31 + n) % 251 + 1, "|&+"[k % 3], k % 7))
    out += [
        "  return s + (int)acc + r->a;",
        "}",
        "",
    ]
    n += 1
with open(os.path.join(folder, "main.c"), "w") as f:
    f.write("\n".join(out) + "\n")
