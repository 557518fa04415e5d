// Child program of the spawn tests: writes its arguments, one per line, to the file named by
// its first argument and exits with the status given as its second. With "abort" as the
// second, it opens the first as a tool's output instead, writes to it and aborts, as a tool
// with a fault would.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/outputfile.h"

int main(int argc, char** argv) {
  if (argc < 3) return 99;
  if (std::strcmp(argv[2], "abort") == 0) {
    support::removeoninterrupt();
    support::OutputFile out;
    if (!out.open(argv[1], false)) return 97;
    out.write("partial");
    std::abort();
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 98;
  for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  return std::atoi(argv[2]);
}
