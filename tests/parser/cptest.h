// Runs cp05 in-process on a source written to a fresh folder and collects what it produced:
// exit status, standard output, error stream (the folder's path removed, so texts compare
// stably) and the files left in the folder.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "parser/cp05.h"

namespace cptest {

// The clock of every test run: __DATE__ "Dec 14 2026", __TIME__ "12:00:00".
inline constexpr const char* kFixedTime = "Mon Dec 14 12:00:00 2026";

struct Result {
  int status = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // every file of the folder after the run, but those given and unchanged
  std::vector<std::string> gone;              // the files given that are no longer there
};

// Runs cp05 with `options` and then "t.c" (unless `source` is empty: no file word at all);
// `files` are further files of the folder. "@DIR@" in an option is the folder's path.
// With `keepfailed` the output of a run with errors is kept, for the tests that look at it.
Result runcp05(const std::string& source, const std::vector<std::string>& options = {"-e"},
               const std::map<std::string, std::string>& files = {}, bool keepfailed = false);
// The same in a given environment (its clock is the fixed one).
Result runcp05(const std::string& source, const std::vector<std::string>& options,
               const std::map<std::string, std::string>& files, cp05::RunEnvironment env);

// The folder of the test data (tests/parser).
std::string datadir();

}  // namespace cptest
