// jumptab: writes the jump table of a linked program's most-called functions.
#include <iostream>

#include "driver/jumptab.h"
#include "support/process.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv, argv + argc);
  return support::runguarded([&] {
    jumptab::JumpTab tool(std::cout, std::cerr);
    return tool.run(words);
  });
}
