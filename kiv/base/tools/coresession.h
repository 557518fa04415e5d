// A scripted session of the low-level command core, for the kivcore tool and the tests.
//
// `CoreSession` plays the parts of the debugger around the core: it is the services provider
// (output gathered in the transcript, errors as "#error: " lines), the console (lines from an
// input stream, echoed as a terminal would), the top-level loop that prompts "Kiv> ", runs
// each line through the real interpreter and repeats d or e on an empty line, and a few
// directives of its own, written with a leading '!':
//   !step n                          runs n instructions as the run loops do (access tests on)
//   !source file line endline addr   adds a debug record for the examine command's source view
//   !do file                         makes the file the command stream until its end
// File names are taken relative to the base folder.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/base/core.h"
#include "kiv/base/lowcore.h"
#include "kiv/base/recorder.h"

namespace kiv::tools {

class CoreSession : public RecordingServices {
 public:
  // `flush` receives the transcript whenever the session waits for input or ends.
  CoreSession(std::istream& input, std::string basedir,
              std::function<void(std::string_view)> flush = {});
  ~CoreSession() override;

  // Runs until the input ends, q is confirmed or the core ends the program; returns the
  // exit status.
  int run();

  void putstrings(std::string_view text) override;
  void puterror(std::string_view text) override;
  std::optional<std::string> getcmdline(std::string_view prompt) override;
  std::string registertext() override;

  Core core;
  LowCore low;

 private:
  struct DebugRecord {
    std::uint16_t address;
    SourceRecord record;
  };
  std::optional<std::string> console();
  void directive(std::string_view line);
  void step(long count);
  void flush();
  std::string path(const std::string& name) const;

  std::istream& input_;
  std::string basedir_;
  std::function<void(std::string_view)> flush_;
  std::vector<DebugRecord> records_;
};

}  // namespace kiv::tools
