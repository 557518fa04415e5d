// The cg05 code generator as a library: `Cg05::run` is the whole program (command line, files,
// header checks, records, output, exit status), run in-process by the thin main and the tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cg05 {

class Cg05 {
 public:
  // `out` takes the assembly when no -o file is named, `err` the messages.
  Cg05(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // words[0] is the program path. Returns the exit status: 0 success, 1 errors.
  int run(std::vector<std::string> words);

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace cg05
