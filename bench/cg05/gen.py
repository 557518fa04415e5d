# Writes a C unit of about LINES lines whose functions call each other in one chain: each
# function calls the one defined before it, so that the unit's call graph is a path as long
# as the unit, with no cycle (the shape on which a recursion check that searches anew from
# every function takes time growing with the square of the unit).
import os
import sys

lines, folder = int(sys.argv[1]), sys.argv[2]
os.makedirs(folder, exist_ok=True)
out = ["int v;", "int f0(int a)", "{", "  return a + v;", "}"]
n = 1
while len(out) < lines - 1:
    out += ["int f%d(int a)" % n, "{", "  return f%d(a + 1) + v;" % (n - 1), "}"]
    n += 1
out.append("int main(void) { return f%d(1) != %d; }" % (n - 1, n))
with open(os.path.join(folder, "main.c"), "w") as f:
    f.write("\n".join(out) + "\n")
