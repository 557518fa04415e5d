# Writes a C unit of FUNCTIONS functions of the same shape (a loop over a table, a test, int
# and long arithmetic, a call of the function before it), and main calling the last one;
# with --large K the first function holds its body K times over, so that one function is
# much larger than the others.
# Usage: functions.py [--large K] FUNCTIONS FOLDER
import os
import sys

args = sys.argv[1:]
large = 1
if args[:1] == ["--large"]:
    large = int(args[1])
    args = args[2:]
count, folder = int(args[0]), args[1]
os.makedirs(folder, exist_ok=True)


def body(n, times):
    lines = []
    for k in range(times):
        lines += [
            "  for (i = 0; i < b; ++i) {",
            "    s += tab[(i + %d) & 15] * a;" % k,
            "    if (s > %d) s -= b;" % (1000 + n % 7 + k),
            "    l = l * 3 + s;",
            "  }",
            "  s = (s << 2) + (a ^ %d) * b - (s >> 3);" % (n % 5 + k),
            "  acc = acc / 3 + l * (s | 1) - tab[%d];" % ((n + k) % 16),
        ]
    return lines


out = ["long acc;", "unsigned char tab[16];", ""]
for n in range(count):
    out += ["int f%d(int a, int b)" % n, "{", "  int i, s = 0;", "  long l = a;"]
    out += body(n, large if n == 0 else 1)
    out += ["  acc += l;"]
    out += ["  return s + f%d(a - 1, b);" % (n - 1) if n else "  return s;", "}", ""]
out.append("int main(void) { return f%d(3, 2) != 0; }" % (count - 1))
with open(os.path.join(folder, "main.c"), "w") as f:
    f.write("\n".join(out) + "\n")
