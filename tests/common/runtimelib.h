// For tests that link and run compiled C: the run-time library stand-in assembled once by the
// build's ca05 into a temporary folder, and programs linked by ld05 and run on the simulator;
// the tools run inside the test program (toolinprocess.h). The including test is built by
// hc05_program_test, which defines CA05_PROGRAM and LD05_PROGRAM, HC05_RUNTIME_SOURCES (the
// runtime/ folder) and HC05_RUNTIME_MODULES (the module names, blank-separated, crt0 among
// them) and links the tools' libraries.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kiv/base/core.h"
#include "kiv/base/tools/progrun.h"
#include "objfile/objfile.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/toolinprocess.h"

namespace testing_support {

// The seeds a generating test runs: FIRST:COUNT from the environment variable when it is set,
// else the defaults.
struct SeedRange {
  unsigned first, count;
};
inline SeedRange seedrange(const char* variable, SeedRange defaults) {
  const char* text = std::getenv(variable);
  if (!text) return defaults;
  std::istringstream words(text);
  char colon = 0;
  words >> defaults.first >> colon >> defaults.count;
  return defaults;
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
      if (runtoolinprocess(CA05_PROGRAM, "-i " + inquotes(HC05_RUNTIME_SOURCES) + " -o " + inquotes(object) + " " +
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

// Loads the linked `program` into `core` (kept in `linked`) and runs it to its SWI: main's value
// as the start-up stub stored it in c_exit, or nothing with the reason in `error`.
inline std::optional<int> runlinkedc(kiv::Core& core, const std::string& program, objfile::ObjectFile& linked, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!objfile::readfilebytes(program, bytes)) {
    error = "cannot read " + program;
    return std::nullopt;
  }
  core.initcore();
  kiv::readtarget(core);
  if (!kiv::tools::loadprogram(core, bytes, linked, error)) return std::nullopt;
  auto end = kiv::tools::runprogram(core, 10000000);
  kiv::tools::nameend(end, linked);
  if (end.end != kiv::tools::RunEnd::swi) {
    error = "the program did not end: " + kiv::tools::endtext(end);
    return std::nullopt;
  }
  auto exitcell = kiv::tools::symbolvalue(linked, "c_exit");
  if (!exitcell) {
    error = "no c_exit";
    return std::nullopt;
  }
  return static_cast<std::int16_t>(core.mem.peekbyte(static_cast<std::uint16_t>(*exitcell)) << 8 |
                                   core.mem.peekbyte(static_cast<std::uint16_t>(*exitcell + 1)));
}

// Links `object` behind crt0 with the library into `program` by LD05_PROGRAM (with its options
// `options`) and runs it (runlinkedc); what ld05 said when it refused the link is the `error`.
inline std::optional<int> linkandrunc(kiv::Core& core, const std::string& program, const std::string& object,
                                      objfile::ObjectFile& linked, std::string& error, const std::string& options = "") {
  const RuntimeLibrary& library = runtimelibrary();
  std::string said;
  if (int status = runtoolinprocess(LD05_PROGRAM, options + "-o " + inquotes(program) + library.before + " " + inquotes(object) +
                                               library.after, &said);
      status != 0) {
    error = "ld05 exits " + std::to_string(status) + (said.empty() ? " (its messages above)" : ": " + said);
    return std::nullopt;
  }
  return runlinkedc(core, program, linked, error);
}

}  // namespace testing_support
