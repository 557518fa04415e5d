// The cp05 parser pass as a library: `runcp05` is the whole program (command line, input,
// preprocessing, outputs, exit status), run in-process by the thin main, the tests, the
// token-dump tool and the fuzz target.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cp05 {

struct RunEnvironment {
  std::string time;  // "Mmm dd yyyy hh:mm:ss" for __DATE__ and __TIME__ (empty: the clock)
  std::unordered_map<std::string, std::string> files;  // sources read from memory before the disk
  bool diskfiles = true;  // false: only `files` can be opened (the fuzz target)
  bool interrupts = true;  // install the interrupt handler (not in a fuzzer, which has its own)
  bool keepfailed = false;  // keep the output of a run with errors (tests that look at it)
  long* lookupsteps = nullptr;  // receives how many symbols the name lookups looked at
  bool skipguarded = true;  // false: a guarded header is read at every #include (tests compare)
  long* guardskips = nullptr;  // receives how many #includes skipped a guarded header
  // Under -e, the tokens a line's expansion takes on before it writes what is finished of it
  // ahead (none: the pass's own measure; tests compare 0, a look at every name, with a measure
  // no line reaches).
  std::optional<long> writeahead;
  long* writtenahead = nullptr;  // receives how many tokens went to the output ahead of their line's end
};

// `args[0]` is the program path. Returns the exit status: 0 success, 1 errors, 2 interrupted.
int runcp05(const std::vector<std::string>& args, const RunEnvironment& env = {});

}  // namespace cp05
