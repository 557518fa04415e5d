// cg05: the code generator, intermediate file to 68HC05 assembly.
#include <iostream>

#include "codegen/cg05.h"
#include "support/process.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv, argv + argc);
  return support::runguarded([&] {
    cg05::Cg05 tool(std::cout, std::cerr);
    return tool.run(words);
  });
}
