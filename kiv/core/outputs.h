// The command language's output files (language.cpp): the record file, which takes every
// command line as it runs (`record`), and the redirection file, which takes the command
// output (`output`). The part owns both; the debugger reaches it by `Debugger::outputs`.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kiv {

class Debugger;

class OutputFiles {
 public:
  explicit OutputFiles(Debugger& d) : d(d) {}
  ~OutputFiles();  // both files closed
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // The record file: opened on a name (refused while one is open), closed on none. A line
  // that it cannot take (a full device) closes it, with a word.
  void setrecord(std::string_view name);
  void record(const char* line);
  // While paused (a channel read runs its assignments) no line is recorded.
  void pauserecord(bool paused) { recordpaused = paused; }
  // The redirection: opened on a name, ended on none; 0 after the message when refused or not
  // opened. Text that the file cannot take ends it, with a word.
  int setoutput(const char* name, bool append);
  void write(std::string_view text);
  void close();
  bool redirecting() const { return redirectfile != nullptr; }
  // What `path` is when it is the open record or redirection file ("the record file"), else null.
  const char* writes(const std::string& path) const;

 private:
  Debugger& d;
  std::FILE* recordfile = nullptr;
  std::FILE* redirectfile = nullptr;
  std::string recordname, redirectname;
  bool recordpaused = false;
};

}  // namespace kiv
