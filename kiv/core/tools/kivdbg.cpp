// kivdbg [-s PUMPS] [-i SCRIPT] [-c COMMAND]... [PROGRAM]: a test tool. Loads PROGRAM when
// given, then runs the scripts (as command files) and the command lines (as typed in the
// command window) in the order given, through the real command language of the debugger
// core, and prints the session: the command output, then the message boxes ("--- boxes"),
// then the status texts, run-state changes, window requests and event changes ("--- gui").
// -s plays the Stop command at that message pump of every later run of a go kind. A line
// whose first word is "gui" goes to the session's test extension, which plays what the
// windows and the extensions ask of the core (dbgsession.cpp lists its words).
// Exit status: 0, or 2 on a usage error.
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
    if ((arg == "-i" || arg == "-c" || arg == "-s") && i + 1 < argc) {
      steps.push_back({arg[1], argv[++i]});
    } else if (!arg.empty() && arg[0] != '-' && program.empty()) {
      program = arg;
    } else {
      return kiv::tools::usage(usagetext);
    }
  }
  kiv::tools::DbgSession session;
  if (!program.empty()) session.command("load " + program);
  for (const Step& step : steps) {
    if (step.kind == 's') {
      std::int32_t pumps = 0;
      if (!kiv::tools::number(step.text, pumps)) return kiv::tools::usage(usagetext);
      session.stopafter(pumps);
    } else if (step.kind == 'i') {
      session.script(step.text);
    } else {
      session.command(step.text);
    }
  }
  std::string text = session.report();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
