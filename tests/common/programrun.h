// Starts one of the package's programs as a process of its own, as a shell would, and waits
// for it; and the name of a file as a command line of the debugger takes it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/process.h"

namespace testing_support {

// The program's status, or -1 when it could not be started.
inline int runprogram(const std::string& program, const std::string& arguments) {
  return support::spawnwait(program, "\"" + program + "\" " + arguments).value_or(-1);
}

// A name for a command line: relative to the current folder where there is such a name, since
// a '/' at the start of a word would read as an option; else (another drive) the name as it is.
inline std::string commandpath(const std::string& path) {
  std::filesystem::path r = std::filesystem::relative(path);
  std::string name = r.empty() ? path : r.string();
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace testing_support
