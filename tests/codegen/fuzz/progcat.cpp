// progcat SEED [sdcc|host|irq|irqhost]: prints the program the program generator makes from
// SEED, for cc05, in the reference compiler's dialect ("sdcc") or in the host's C ("host", the
// model), or its interrupt program, for cc05 ("irq") or the host ("irqhost"); to look at or
// reduce a failing program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/codegen/fuzz/proggen.h"

int main(int argc, char** argv) {
  std::string form = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 || (argc == 3 && form != "sdcc" && form != "host" && form != "irq" && form != "irqhost")) {
    std::fputs("usage: progcat SEED [sdcc|host|irq|irqhost]\n", stderr);
    return 2;
  }
  fuzz::ProgGen gen(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  if (form == "irq" || form == "irqhost") {
    std::fputs(gen.interruptprogram(form == "irq" ? fuzz::Dialect::hc05 : fuzz::Dialect::host).c_str(), stdout);
    return 0;
  }
  fuzz::Dialect dialect = form == "sdcc" ? fuzz::Dialect::sdcc : form == "host" ? fuzz::Dialect::host : fuzz::Dialect::hc05;
  std::fputs(gen.program(dialect).c_str(), stdout);
  return 0;
}
