// The ca05 assembler as a library: `runca05` is the whole program (command line, passes,
// outputs, exit status), run in-process by the thin main, the tests and the fuzz target.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace ca05 {

struct RunEnvironment {
  std::string date;  // fixed date stamp for reproducible listings (empty: the clock)
  std::unordered_map<std::string, std::string> files;  // sources read from memory before the disk
  bool diskfiles = true;      // false: only `files` can be opened (the fuzz target)
  long maxlines = 5000000;    // lines one pass may deliver before the source is given up
  bool predict = true;        // false: the layout settles by repeated passes alone (tests)
  int* passes = nullptr;      // when set, receives the number of passes the last source took
  bool prepareheap = false;   // the heap readied at once for a source's tables (the program alone)
};

// `args[0]` is the program path. Returns the exit status: 0 success, 1 errors.
int runca05(const std::vector<std::string>& args, const RunEnvironment& env = {});

}  // namespace ca05
