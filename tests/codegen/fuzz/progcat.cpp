// progcat SEED [sdcc|host]: prints the program the program generator makes from SEED, for cc05,
// in the reference compiler's dialect ("sdcc") or in the host's C ("host", the model); to look
// at or reduce a failing program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/codegen/fuzz/proggen.h"

int main(int argc, char** argv) {
  std::string form = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 || (argc == 3 && form != "sdcc" && form != "host")) {
    std::fputs("usage: progcat SEED [sdcc|host]\n", stderr);
    return 2;
  }
  fuzz::ProgGen gen(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  fuzz::Dialect dialect = form == "sdcc" ? fuzz::Dialect::sdcc : form == "host" ? fuzz::Dialect::host : fuzz::Dialect::hc05;
  std::fputs(gen.program(dialect).c_str(), stdout);
  return 0;
}
