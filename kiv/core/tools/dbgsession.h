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
// what the GUI was asked to do. A session streamed (`streamto`) gives its output as it comes
// and keeps the boxes and the GUI's lines in temporary files beyond a few, so that a session
// that runs for ever holds nothing; `endstream` then writes the rest.
// A session's swap file loses its name as soon as it is made where the host allows it: a
// session that is killed leaves no swap file behind.
#pragma once

#include <cstdio>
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
  void pump() override;
  void setrunningstate(bool running, bool go) override;
  void statustext(StatusField field, std::string_view text) override;
  void request(GuiRequest what, int arg) override;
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
  // From now on the output goes to `out` as it comes; `endstream` writes the boxes and the
  // GUI's lines after it, as `report` would. False when `out` fails.
  void streamto(std::FILE* out);
  bool endstream();

  std::vector<std::string> boxes;
  std::unique_ptr<Debugger> dbg;

 private:
  void windowcommand(const std::string& what, const std::string& rest);
  void drain();
  long stopafter_ = 0;
  long gopumps_ = 0;
  // A streamed session's output, and the files that hold its boxes and GUI lines.
  struct Spill {
    std::FILE* file = nullptr;
    ~Spill() {
      if (file) std::fclose(file);
    }
    void take(std::vector<std::string>& lines);
    void copy(std::FILE* out);
  };
  std::FILE* stream_ = nullptr;
  Spill boxspill_, guispill_;
};

}  // namespace kiv::tools
