// Command files (language.cpp): the files of commands that run one inside another, searched
// in the source path. The part owns the files that run, how deep they nest, whether a line of
// one is running and the input where prompts read their answers; the debugger reaches it by
// `Debugger::commandfiles`.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class Debugger;

class CommandFiles {
 public:
  explicit CommandFiles(Debugger& d) : d(d) {}
  CommandFiles(const CommandFiles&) = delete;
  CommandFiles& operator=(const CommandFiles&) = delete;

  // Runs the file's lines as commands; 0 after the message when it cannot be opened or nests
  // too deep.
  int run(std::string_view name);
  // A line of a command file runs: its errors are "#error: " lines of the output.
  bool online() const { return linerunning; }
  // Whether `path` is a command file that runs (a command never writes over one).
  bool runs(const std::string& path) const;
  // The command file that runs, where prompts read their answers; none outside one.
  std::FILE* input() const { return promptinput; }

 private:
  Debugger& d;
  bool linerunning = false;
  int depth = 0;
  std::vector<std::string> open;  // the command files that run, outermost first
  std::FILE* promptinput = nullptr;
};

}  // namespace kiv
