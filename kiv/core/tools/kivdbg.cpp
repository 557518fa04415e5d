// kivdbg [-s PUMPS] [-i SCRIPT] [-c COMMAND]... [PROGRAM]: a test tool. Loads PROGRAM when
// given, then runs the scripts (as command files) and the command lines (as typed in the
// command window) in the order given, through the real command language of the debugger
// core, and prints the session: the command output, then the message boxes ("--- boxes"),
// then the status texts, run-state changes, window requests and event changes ("--- gui").
// -s plays the Stop command at that message pump of every later run of a go kind. A line
// whose first word is "gui" goes to the session's test extension, which plays what the
// windows and the extensions ask of the core (dbgsession.cpp lists its words).
// The output is printed as it comes, a line at a time and after each command, so that a
// session that runs on (or is killed) has shown everything so far; the boxes and the GUI's
// lines follow at the end.
// Exit status: 0, 1 when the output could not be written, or 2 on a usage error.
#include <cstdio>
#include <string>
#include <vector>

#include "kiv/base/tools/toolargs.h"
#include "kiv/core/tools/dbgsession.h"

int main(int argc, char** argv) {
  constexpr const char* usagetext = "kivdbg [-s PUMPS] [-i SCRIPT] [-c COMMAND]... [PROGRAM]";
  struct Step {
    char kind;
    std::string text;
  };
  std::vector<Step> steps;
  std::string program;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::int32_t pumps = 0;
    if ((arg == "-i" || arg == "-c" || arg == "-s") && i + 1 < argc) {
      steps.push_back({arg[1], argv[++i]});
      if (arg == "-s" && !kiv::tools::number(steps.back().text, pumps)) return kiv::tools::usage(usagetext);
    } else if (!arg.empty() && arg[0] != '-' && program.empty()) {
      program = arg;
    } else {
      return kiv::tools::usage(usagetext);
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  kiv::tools::DbgSession session;
  session.streamto(stdout);
  if (!program.empty()) session.command("load " + program);
  for (const Step& step : steps) {
    if (step.kind == 's') {
      std::int32_t pumps = 0;
      kiv::tools::number(step.text, pumps);
      session.stopafter(pumps);
    } else if (step.kind == 'i') {
      session.script(step.text);
    } else {
      session.command(step.text);
    }
  }
  if (session.endstream()) return 0;
  std::fprintf(stderr, "kivdbg: cannot write standard output\n");
  return 1;
}
