// Running the tool chain's programs from a test: as child processes, or inside the test
// program through their libraries. A process start per pass was most of the time of the tests
// that compile many programs, under Wine and the sanitizers above all; tests about a program
// itself (its exit codes, messages and command lines as a process) start the real one.
// The including test links cc05inprocess and ld05lib.
#pragma once

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/inprocess.h"
#include "ld05/linker.h"
#include "support/process.h"

namespace testing_support {

inline std::string inquotes(const std::string& path) { return "\"" + path + "\""; }

// Runs `program` with `arguments` as a child process; its exit status, -1 when it did not run.
inline int spawntool(const std::string& program, const std::string& arguments) {
  return support::spawnwait(program, inquotes(program) + " " + arguments).value_or(-1);
}

// Runs the tool `program` (cc05 with its passes, a pass, or ld05) with `arguments` inside this
// process, its command line split and its streams used as its own process would; its exit
// status, -1 when it did not run. With HC05_SPAWN_TOOLS=1 in the environment the tools are
// started as processes instead, as the shipped cc05 starts its passes (to compare the two, or
// to watch one tool's process). `said`, when given, takes what ld05 run inside says on its
// error stream.
inline int runtoolinprocess(const std::string& program, const std::string& arguments, std::string* said = nullptr) {
  if (const char* spawn = std::getenv("HC05_SPAWN_TOOLS"); spawn && std::string(spawn) == "1")
    return spawntool(program, arguments);
  std::string cmdline = inquotes(program) + " " + arguments;
  std::string name = program.substr(support::lastpathsep(program) + 1);
  name = name.substr(0, name.find('.'));
  if (name == "cc05") return cc05::runcc05inprocess(program, cmdline);
  if (name == "ld05") {
    cc05::ProgramScope scope{std::string()};
    std::vector<std::string> args = support::splitcmdline(cmdline);
    std::ostringstream err;
    int status = support::runguarded([&] {
      ld05::Linker linker(std::cout, said ? err : std::cerr);
      return linker.run(args);
    });
    if (said) *said = err.str();
    return status;
  }
  return cc05::runpassinprocess(program, cmdline, {}).value_or(-1);
}

}  // namespace testing_support
