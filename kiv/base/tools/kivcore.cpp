// kivcore [SCRIPT]: runs core command lines through the real interpreter of the low-level
// command core, with stand-in providers that write all output to standard output. Lines come
// from SCRIPT (as a command file: no prompts, no echo) and then from standard input (as the
// console). A test tool. Exit status: 0, or 1 when the core ended the program on a fatal
// condition or its output could not be written, 2 on a usage error. It takes no options: a
// word beginning with '-' (-help among them) prints the usage line (a script of such a name
// is given as ./-name).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "kiv/base/tools/coresession.h"
#include "kiv/base/tools/toolargs.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) return kiv::tools::usage("kivcore [SCRIPT]");
  // A failed write leaves the stream's error flag set, which the end of the run tests.
  kiv::tools::CoreSession session(std::cin, "", [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  });
  if (argc == 2) {
    std::FILE* script = std::fopen(argv[1], "r");
    if (!script) {
      std::fprintf(stderr, "kivcore: cannot open %s\n", argv[1]);
      return 2;
    }
    // A folder opens as a file on some systems; it must not pass for an empty script.
    int first = std::fgetc(script);
    if (first == EOF && std::ferror(script)) {
      std::fprintf(stderr, "kivcore: cannot read %s: %s\n", argv[1], std::strerror(errno));
      std::fclose(script);
      return 2;
    }
    std::ungetc(first, script);
    session.low.setcmdfile(script);
  }
  int status = session.run();
  return kiv::tools::flushout("kivcore") ? status : 1;
}
