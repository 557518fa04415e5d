// Runs a console tool in-process, as its main would, and collects what it says.
//
// The tool object is made from the two streams it writes to (standard output and the error
// stream) and run on a command line whose first word is the program name; stops are caught
// as the real main catches them, and the unbuffered handle-2 texts of the option parser are
// captured along with the error stream.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/options.h"
#include "support/process.h"

namespace testing_support {

struct ToolOutcome {
  int status;
  std::string out, err;
};

template <class Tool>
ToolOutcome runtool(const char* program, std::vector<std::string> args) {
  args.insert(args.begin(), program);
  std::ostringstream out, err;
  support::clearprogname();
  support::ErrCapture capture;
  int status = support::runguarded([&] {
    Tool tool(out, err);
    return tool.run(args);
  });
  return {status, out.str(), err.str() + capture.text()};
}

}  // namespace testing_support
