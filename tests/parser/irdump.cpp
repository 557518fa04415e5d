// irdump: prints an intermediate file as text, one record a line (a test tool).
// Usage: irdump file [-v]; with -v the validator's findings follow, and any makes status 1.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "parser/ir/irformat.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: irdump file [-v]\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "irdump: cannot open %s\n", argv[1]);
    return 2;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text, error;
  if (!ir::dump(bytes, text, error)) {
    std::fprintf(stderr, "irdump: %s\n", error.c_str());
    return 1;
  }
  std::fputs(text.c_str(), stdout);
  if (argc > 2 && std::string(argv[2]) == "-v") {
    auto faults = ir::validate(bytes);
    for (const auto& f : faults) std::fprintf(stderr, "irdump: %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
  }
  return 0;
}
