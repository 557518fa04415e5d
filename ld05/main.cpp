// ld05: links relocatable objects into a program file.
#include <iostream>

#include "ld05/linker.h"
#include "support/process.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv, argv + argc);
  return support::runguarded([&] {
    ld05::Linker linker(std::cout, std::cerr);
    return linker.run(words);
  });
}
