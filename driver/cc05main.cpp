// cc05: compiles C, preprocessed and assembly sources into object files by running the
// passes cp05, cg05, co05 and ca05 that stand beside it.
#include <iostream>
#include <string>
#include <vector>

#include "driver/cc05.h"
#include "support/process.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  cc05::Driver driver(support::selfpath(), std::cout, std::cerr);
  int status = cc05::runcc05(driver, std::move(args));
  std::cout.flush();
  return status;
}
