// The co05 optimizer as a library: `Co05::run` is the whole program (command line, the two
// readings of the input, units, table file, output, exit status), run in-process by the thin
// main and by the tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace co05 {

class Co05 {
 public:
  // `out` takes the optimized text when no -o file is named, `err` the messages.
  Co05(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // words[0] is the program path. Returns the exit status: 0 success, 1 errors.
  int run(std::vector<std::string> words);
  // After each firing of a label rule the label rules are tried from the unit's first label
  // again, rather than from the first label the firing can have changed: the plain order
  // that the quicker one must agree with, for the tests.
  void restartlabels(bool on) { restart_ = on; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool restart_ = false;
};

}  // namespace co05
