// progcat SEED [sdcc]: prints the program the program generator makes from SEED, for cc05 or
// (with "sdcc") in the reference compiler's dialect; to look at or reduce a failing program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/codegen/fuzz/proggen.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "sdcc")) {
    std::fputs("usage: progcat SEED [sdcc]\n", stderr);
    return 2;
  }
  fuzz::ProgGen gen(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  std::fputs(gen.program(argc == 3 ? fuzz::Dialect::sdcc : fuzz::Dialect::hc05).c_str(), stdout);
  return 0;
}
