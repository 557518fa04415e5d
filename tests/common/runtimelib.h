// For tests that link and run compiled C: tools started as child processes, and the run-time
// library stand-in assembled once by the build's ca05 into a temporary folder. The including
// test defines CA05_PROGRAM, HC05_RUNTIME_SOURCES (the runtime/ folder) and
// HC05_RUNTIME_MODULES (the module names, blank-separated, crt0 among them).
#pragma once

#include <sstream>
#include <string>

#include "support/process.h"
#include "tests/common/golden.h"

namespace testing_support {

inline std::string inquotes(const std::string& path) { return "\"" + path + "\""; }

// Runs `program` with `arguments` as a child process; its exit status, -1 when it did not run.
inline int spawntool(const std::string& program, const std::string& arguments) {
  return support::spawnwait(program, inquotes(program) + " " + arguments).value_or(-1);
}

// The library's objects as link inputs: crt0 before the program's objects, the rest after;
// `error` says which modules did not assemble.
struct RuntimeLibrary {
  TempDir dir;
  std::string before, after, error;
  RuntimeLibrary() {
    std::istringstream modules(HC05_RUNTIME_MODULES);
    for (std::string module; modules >> module;) {
      std::string object = dir.file(module + ".o");
      std::string source = HC05_RUNTIME_SOURCES "/" + module + ".s";
      if (spawntool(CA05_PROGRAM, "-i " + inquotes(HC05_RUNTIME_SOURCES) + " -o " + inquotes(object) + " " +
                                      inquotes(source)) != 0)
        error += "ca05 failed on " + source + "\n";
      (module == "crt0" ? before : after) += " " + inquotes(object);
    }
  }
};

// The library, assembled at its first use.
inline const RuntimeLibrary& runtimelibrary() {
  static const RuntimeLibrary made;
  return made;
}

}  // namespace testing_support
