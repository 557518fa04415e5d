// cp05: the C preprocessor and parser pass.
#include <string>
#include <vector>

#include "parser/cp05.h"

int main(int argc, char** argv) { return cp05::runcp05(std::vector<std::string>(argv, argv + argc)); }
