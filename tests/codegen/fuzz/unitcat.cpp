// unitcat SEED [host]: prints the files of the program that the generator of programs of
// several files makes from SEED, for cc05 or in the host's C ("host", the model), each after a
// line "==> NAME <==", to look at or reduce a failing program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/codegen/fuzz/unitgen.h"

int main(int argc, char** argv) {
  std::string form = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 || (argc == 3 && form != "host")) {
    std::fputs("usage: unitcat SEED [host]\n", stderr);
    return 2;
  }
  fuzz::UnitGen gen(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  for (const auto& [name, text] : gen.files(form == "host")) std::printf("==> %s <==\n%s", name.c_str(), text.c_str());
  return 0;
}
