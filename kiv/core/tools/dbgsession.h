// A debugger session over the recording stand-in, for the kivdbg tool and the tests.
//
// `DbgSession` is the services provider around one `Debugger`: the output sink's text goes
// to the transcript, errors that the base reports go through the debugger's own error
// routine (so a command file shows them as "#error: " lines), message boxes are kept apart
// from the output, and the Stop command can be played after a number of message pumps of
// every run of a go kind (`go`, `tgo`, `tigo`), as a user would stop a program that runs on.
// Event changes and opened browsers are logged with the GUI's requests; a test extension
// with the command word "gui" plays the windows' and the extensions' calls into the core.
// `report` gives the whole session as kivdbg prints it: the output, then the boxes, then
// what the GUI was asked to do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/base/recorder.h"
#include "kiv/core/debugger.h"

namespace kiv::tools {

class DbgSession : public RecordingServices {
 public:
  DbgSession();
  ~DbgSession() override;

  void puterror(std::string_view text) override;
  bool messagebox(std::string_view title, std::string_view text, bool more) override;
  void putstrings(std::string_view text) override;
  void eventchanged(int number) override;
  void openvariables(int kind, bool showvalue, bool showlocation) override;
  // The test extension: command lines whose first word is "gui" play what the windows and
  // the extensions ask of the core (see dbgsession.cpp).
  bool extensioncommand(std::string_view text) override;

  // Runs a command line as the command window does.
  void command(const std::string& text);
  // Runs a script as a command file.
  void script(const std::string& path);
  // Stops every go-kind run at its Nth message pump (0: never).
  void stopafter(long pumps);
  std::string report() const;

  std::vector<std::string> boxes;
  std::unique_ptr<Debugger> dbg;

 private:
  void windowcommand(const std::string& what, const std::string& rest);
  long stopafter_ = 0;
  long gopumps_ = 0;
};

}  // namespace kiv::tools
