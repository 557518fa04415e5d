// jumptab: the jump table of the most-called functions of a linked program.
//
// Reads the module names from the symbol table of a linked file (first byte 0xCD), scans the
// assembler listing of each module for jsr and jmp to C functions ('_' names) and run-time
// routines ("c_" names), counts them, and writes an assembly source in which the most-called
// names get an entry "R" + name that jumps to them. An entry names a public function: a
// module's calls of the functions it defines without xdef (its static functions) count for none. The optimizer reads that file as its
// table file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace jumptab {

// One run of the tool; `out` takes the -v echo, `err` the messages.
class JumpTab {
 public:
  JumpTab(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // Runs the tool on a command line (words[0] is the program path); returns the exit status.
  int run(std::vector<std::string> words);

  // Scans one listing line and counts the call it holds (exposed for tests), unless it calls
  // one of the names the module in hand keeps to itself.
  void scanline(const std::string& line);
  // Notes the label that a listing line defines and the names its xdef makes public.
  static void scandefinitions(const std::string& line, std::set<std::string>& defined, std::set<std::string>& made);

  struct Name {
    std::string name;
    int count;
  };
  // The name table, most recently first met at the front.
  const std::vector<Name>& names() const { return names_; }

  // The table file text for the first `rows` names (all when negative), sorted by count.
  std::string tabletext(int rows);

 private:
  bool readmodules();
  // False, after the message, when the listing is no regular file (a device, a folder).
  bool scanlisting(const std::string& module);

  std::ostream& out_;
  std::ostream& err_;
  std::string input_;                 // the linked file, for messages
  std::vector<std::string> modules_;  // head first: the reverse of the record order
  std::vector<Name> names_;
  std::set<std::string> statics_;     // the static functions of the module being scanned
  std::vector<std::string> unread_;   // the listings that could not be opened, with the reason
  int verbose_ = 0;
};

// The listing of a module: its name with the extension replaced by ".ls".
std::string listingname(const std::string& module);

}  // namespace jumptab
