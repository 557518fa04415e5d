// ca05: the 68HC05 macro-assembler.
#include <string>
#include <vector>

#include "asm/ca05.h"

int main(int argc, char** argv) { return ca05::runca05(std::vector<std::string>(argv, argv + argc)); }
