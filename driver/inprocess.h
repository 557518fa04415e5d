// The tool chain's programs run inside the calling process, for tests that compile many
// programs: a process start per pass dominates their time (under Wine and the sanitizers
// most of all).
//
// `runpassinprocess` is a `PassRunner` (cc05.h) that runs cp05, cg05, co05 or ca05 through
// its library entry instead of starting its program: the command line is split by the same
// rules as for a started program, the error stream goes to the named file as a started
// program's would, and the exit status is returned. `ProgramScope` puts back what a program
// changes of the process (the program name of its messages, the handlers of the ending
// signals, the error stream). Nothing here is for the shipped programs, which start each
// pass as a process; the descriptor and handler changes are process-wide, so one program
// runs at a time. A
// support::ErrCapture open in the caller takes the program's unbuffered error writes (its
// banner and option messages) instead of handle 2.
#pragma once

#include <optional>
#include <string>

#include "support/process.h"

namespace cc05 {

// While it lives, handle 2 (the C and C++ error streams, and the tools' unbuffered writes)
// goes to `errorfile`, made anew, when one is named; on leaving, the streams are flushed and
// the program name and the signal handlers of before are put back.
class ProgramScope {
 public:
  explicit ProgramScope(const std::string& errorfile);
  ~ProgramScope();
  ProgramScope(const ProgramScope&) = delete;
  ProgramScope& operator=(const ProgramScope&) = delete;
  // False when the error file could not be made: the program must not run.
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
  int savederr_ = -1;
  std::string progname_;
  support::SignalScope signals_;
};

// Runs the pass `program` names (cp05, cg05, co05 or ca05 by the driver's naming: "c", the
// pass letter, the rest) on `cmdline`; nothing when the program file is missing, names no
// pass or the error file cannot be made, as when a program cannot be started.
std::optional<int> runpassinprocess(const std::string& program, const std::string& cmdline,
                                    const std::string& errorfile);

// Runs the driver at `ownpath` (whose folder holds its configuration file and the pass
// programs) on `cmdline`, with its passes run in-process; its exit status.
int runcc05inprocess(const std::string& ownpath, const std::string& cmdline);

}  // namespace cc05
