// The low-level command core: a small statement interpreter over the simulated target.
//
// `LowCore` holds everything the core keeps between statements: the control stack of if,
// while and user-function calls, the current text line of a running block, the argument
// frames, the command and log streams, the state of the one-letter commands, the access
// breakpoints and the named command blocks (core user functions). Statements run through
// `corecmd`; the one-letter commands, the access-breakpoint test and the block editor are
// members defined in their own files (onecmds.cpp, abrk.cpp, lineedit.cpp). The core parses
// with the shared cursor and expression parser of qexpr.h and prints through the core's
// services. What it needs of the symbolic core beyond those (the console line reader, the
// debug records and source files for the examine command) comes through `CoreHost`.
//
// A fatal condition reports its message and asks the services to end the program; when they
// return (a stand-in), the core unwinds to its outermost entry and refuses further work.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/base/core.h"

namespace kiv {

// A command block or function body: its text lines. Blocks are shared read-only, so a block
// that is replaced (edited, removed) while it runs stays alive until it is left.
using TextBlock = std::vector<std::string>;
using BlockRef = std::shared_ptr<const TextBlock>;

// A line or function-start debug record: its source file and lines [line, endline).
struct SourceRecord {
  std::string file;
  int line = 0;
  int endline = 0;
};

// What the core needs of the symbolic core and the shell beyond the base services.
struct CoreHost {
  // One line typed at the console, without its newline; none when no more input exists.
  std::function<std::optional<std::string>()> console;
  // Whether the loaded program has debug records.
  std::function<bool()> hasdebug;
  // The line or function-start record exactly at an address.
  std::function<std::optional<SourceRecord>(std::uint16_t)> debugrecordat;
  // Opens a source file along the source path; null when it cannot be opened.
  std::function<std::FILE*(const std::string&)> opensrcfile;
};

// Flags of an access breakpoint.
enum AbrkFlag : std::uint16_t {
  abread = 0x01,
  abwrite = 0x02,
  abanywhere = 0x04,
  abpending = 0x08,
};

struct AccessBreak {
  std::uint16_t flags = 0;
  std::uint16_t number = 0;
  std::uint16_t low = 0;
  std::uint16_t high = 0;  // inclusive
  BlockRef block;          // none when absent
};

struct CoreFunction {
  std::string name;
  BlockRef block;
};

class LowCore {
 public:
  // The name length of the core's commands.
  static constexpr std::size_t kNameSize = 64;

  explicit LowCore(Core& core);
  ~LowCore();
  LowCore(const LowCore&) = delete;
  LowCore& operator=(const LowCore&) = delete;

  Core& c;
  CoreHost host;

  // Interprets statements from the text: one statement, or a whole braced block; returns 1.
  int corecmd(const char* text, bool execute);
  // Reads one line of at most `size` characters from the command stream, without its
  // newline; none at the end of a command file (the console is the stream again) or of the
  // console. A longer line is refused with "string too long" and the next one read.
  std::optional<std::string> getcmdline(std::size_t size);
  // Prints the prompt when the console is the command stream, then reads a line.
  std::optional<std::string> readline(std::string_view prompt, std::size_t size);
  // Makes an open file the command stream (the core closes it); closes the present one.
  void setcmdfile(std::FILE* file);
  void closecmdfile();
  bool fromconsole() const { return cmdfile_ == nullptr; }
  // The access-breakpoint test; returns the hit number, 0 when none.
  int chkaccess(std::uint16_t address, int kind);
  void delabrk(std::uint16_t number);
  // Runs the block editor on a block until its command q.
  void editlines(BlockRef& block);
  // Writes a block as an editor script that replaces a whole block.
  static void writeedscript(std::FILE* stream, const TextBlock& lines);
  // The warning box with one text.
  void warnbox(std::string_view text);
  void corestop() { stoprequest_ = true; }
  // The C source display switch of the command p, set without its message (after a load).
  void setsourcedisplay(bool on) { sourcedisplay_ = on; }

  // Formatted output to the command output.
  void qprint(std::string_view format, std::initializer_list<FmtArg> args = {}) {
    c.putformat(format, args);
  }
  // One character to the command output; nothing for -1.
  void qputc(int ch) {
    if (ch != -1) c.services.putstrings(std::string(1, static_cast<char>(ch)));
  }

  bool ended() const { return ended_; }
  int exitstatus() const { return exitstatus_; }
  bool exitrequest() const { return exitrequest_; }
  // The letter an empty command line repeats ('d' or 'e'), 0 when none.
  char repeatletter() const { return repeatletter_; }
  std::FILE* logfile() const { return logfile_; }
  std::uint16_t hitaddress() const { return hitaddress_; }
  const std::list<AccessBreak>& breaks() const { return breaks_; }
  const std::list<CoreFunction>& functions() const { return functions_; }

 private:
  struct TextPos {
    BlockRef block;
    std::size_t line = 0;
  };
  struct ControlEntry {
    char kind;  // 'I' if, 'W' while, 'M' user function call
    TextPos pos;
    const char* cursor = nullptr;
    std::shared_ptr<std::vector<std::int32_t>> frame;
  };
  enum class Outcome { done, exhausted };
  struct EndOfProgram {};

  // Interpreter (interp.cpp).
  Outcome statements(const char* text, bool execute);
  bool statement(bool execute, int& depth);
  void command(char letter);
  bool corekeyword(std::string_view name, bool execute);
  bool corecall(std::string_view name, bool execute);
  int corenextline();
  void skipstmt();
  int skiptotext();
  // Skips blanks and commas between list items; true when the statement goes on.
  bool nextitem();
  [[noreturn]] void corefatal(int message);
  void push(ControlEntry entry);
  void setframe(std::shared_ptr<std::vector<std::int32_t>> frame);
  void runblock(const BlockRef& block, const char* start);
  void guarded(const std::function<void()>& body);
  void kwif(bool execute);
  void kwelse(bool execute);
  void kwwhile(bool execute);
  void kwreturn(bool execute);
  void kwshift(bool execute);
  void cmdquit();
  void cmdregisters();
  void cmdcomment();

  // One-letter commands (onecmds.cpp).
  void cmdlist();
  void cmddump();
  void cmdmodify();
  void cmdregister();
  void cmdexamine();
  void cmdevaluate();
  void cmdassemble();
  void cmdkill();
  void cmdlog();
  void cmdprint();
  void cmdsource();
  void printvalue(std::int32_t value, char format);
  void symbolic(std::int32_t value, char fallback);
  int showsource(const SourceRecord& record);
  bool sourceline(const std::string& file, int line, std::string& text);
  void closesource();

  // Access breakpoints and function blocks (abrk.cpp).
  void corebreak();
  void corefunc();
  void listbreaks();
  AccessBreak& newbreak(std::uint16_t flags, std::uint16_t low, std::uint16_t high);
  CoreFunction* findfunction(std::string_view name);
  bool runbreakblock(BlockRef block);
  int accessbreaktest(std::uint16_t address, int kind);
  static void accesstest(void* user, std::uint16_t address, int kind);

  // Interpreter state.
  TextPos current_;
  std::vector<ControlEntry> control_;
  std::shared_ptr<std::vector<std::int32_t>> frame_;
  bool returning_ = false;
  bool stoprequest_ = false;
  bool exitrequest_ = false;
  bool ended_ = false;
  int exitstatus_ = 0;
  int entries_ = 0;  // public entries in progress
  char repeatletter_ = 0;
  std::FILE* cmdfile_ = nullptr;
  std::FILE* logfile_ = nullptr;

  // One-letter command state.
  std::uint16_t address_ = 0;
  char dumpsize_ = 'b';
  std::int32_t dumpcount_ = 128;
  char modifysize_ = 'b';
  std::int32_t examinecount_ = 22;
  char xformat_ = 'h';
  bool sourcedisplay_ = false;
  std::FILE* srcfile_ = nullptr;
  std::string srcname_;
  int srcline_ = 0;  // number of the next line the open source file gives
  std::vector<std::pair<int, std::string>> shown_;  // (line, text) shown last time
  std::string shownfile_;

  // Access breakpoints and function blocks.
  std::list<AccessBreak> breaks_;
  std::list<CoreFunction> functions_;
  bool testing_ = false;
  std::uint16_t hitaddress_ = 0;
  std::uint16_t lastmatch_ = 0;
};

}  // namespace kiv
