// co05: the peephole optimizer of the generated 68HC05 assembly.
#include <iostream>

#include "optimizer/co05.h"
#include "support/process.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv, argv + argc);
  return support::runguarded([&] {
    co05::Co05 tool(std::cout, std::cerr);
    return tool.run(words);
  });
}
