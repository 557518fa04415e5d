// The source reader (sources.cpp): source files found along the source path and read a line
// at a time. The part owns the path and the file being read with the number of its next line,
// so that lines asked for in order read the file once; the debugger reaches it by
// `Debugger::sources`. The listings, the trace and the low-level core read sources here.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

class Debugger;

class Sources {
 public:
  explicit Sources(Debugger& d) : d(d) {}
  ~Sources();  // the file being read closed
  Sources(const Sources&) = delete;
  Sources& operator=(const Sources&) = delete;

  // The source path: '|'-separated folders. The profile and the extensions' path editor
  // change it in place; `setpath` changes it as the `path` command does and tells the views.
  const std::string& path() const { return sourcepath; }
  std::string& path() { return sourcepath; }
  // A leading '|' appends the text to the path, a trailing one puts it in front, else it
  // replaces the path (an empty text empties it).
  void setpath(std::string_view text);
  // The file opened from the first folder of the path that holds it; none when none does.
  std::FILE* open(const std::string& name, bool binary);
  // True when `target` is the file `name` as written (from the current folder) or in a folder
  // of the path: a file the program's debug tables name, which no command writes over.
  bool reaches(const std::string& name, const std::string& target) const;
  // Line `number` of a file (tabs expanded to the next multiple of four); none past its end.
  // A file not found gives the "file not found" line once, then none until another file is
  // asked for. Line 0 is the line after the last one read; an empty name closes the file.
  std::optional<std::string> line(const std::string& file, int number);
  void close() { line({}, 0); }
  // The file last asked for was not found.
  bool missing() const { return notfound; }

 private:
  template <class Take>
  bool eachplace(const std::string& name, Take take) const;

  Debugger& d;
  std::string sourcepath;
  std::FILE* file = nullptr;
  std::string name;
  int nextline = 1;
  bool notfound = false;  // the "file not found" text was given for `name`
};

}  // namespace kiv
