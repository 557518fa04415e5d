// The core's statement interpreter: statements, braces, keywords, user-function calls, the
// control stack, line input from the command stream, and the fatal end.
//
// A statement is an assignment (name = expression), a keyword statement, a call of a core
// user function, a '{' that opens a block, or a command letter dispatched through the command
// table. A statement runs to the next ';', '}' or the end of its text; a text that begins with
// '{' runs to its matching '}', continuing over the following lines of the current block.
// Blocks and function bodies are lists of text lines; the current text line tells where to go
// on when the cursor reaches the end of a line.
#include <cstring>

#include "kiv/base/decoder.h"
#include "kiv/base/lowcore.h"
#include "kiv/base/messages.h"
#include "kiv/base/qexpr.h"
#include "kiv/base/registers.h"
#include "kiv/base/textio.h"

namespace kiv {
namespace {

// Entries of the control stack.
constexpr std::size_t kControlLimit = 29;
// Arguments of a user-function call.
constexpr std::size_t kMaxArguments = 9;

}  // namespace

LowCore::LowCore(Core& core) : c(core) {
  c.mem.accesstest = &LowCore::accesstest;
  c.mem.accessuser = this;
}

LowCore::~LowCore() {
  c.mem.accesstest = nullptr;
  c.mem.accessuser = nullptr;
  c.mem.accesson = false;
  closecmdfile();
  if (logfile_) std::fclose(logfile_);
  closesource();
  c.infunction = false;
  c.funcargs.clear();
}

// Runs one public entry; the outermost one catches the end of the program.
void LowCore::guarded(const std::function<void()>& body) {
  if (entries_ == 0) returning_ = stoprequest_ = false;
  ++entries_;
  try {
    body();
  } catch (const EndOfProgram&) {
    if (--entries_ > 0) throw;
    ended_ = true;
    return;
  }
  --entries_;
}

int LowCore::corecmd(const char* text, bool execute) {
  if (ended_) return 1;
  guarded([&] { statements(text, execute); });
  return 1;
}

void LowCore::corefatal(int message) {
  if (message) c.errmsg(message);
  exitstatus_ = 1;
  c.services.exitprogram(1);
  throw EndOfProgram{};
}

void LowCore::push(ControlEntry entry) {
  if (control_.size() >= kControlLimit) corefatal(msgstackoverflow);
  control_.push_back(std::move(entry));
}

void LowCore::setframe(std::shared_ptr<std::vector<std::int32_t>> frame) {
  frame_ = std::move(frame);
  c.infunction = frame_ != nullptr;
  c.funcargs = frame_ ? *frame_ : std::vector<std::int32_t>{};
}

// The statement loop: statements until the braces opened in it close, or the text ends.
LowCore::Outcome LowCore::statements(const char* text, bool execute) {
  struct Restore {
    Core& c;
    bool saved;
    ~Restore() { c.executing = saved; }
  } restore{c, c.executing};
  c.executing = execute;
  c.cursor = text;
  int depth = 0;
  for (;;) {
    c.services.pump();
    repeatletter_ = 0;
    c.cursor = skipblanks(c.cursor);
    if (!statement(execute, depth)) continue;
    while (*c.cursor && *c.cursor != ';' && *c.cursor != '}') ++c.cursor;
    if (*c.cursor == '}') {
      if (depth > 0) --depth;
      ++c.cursor;
    } else if (*c.cursor == ';') {
      ++c.cursor;
    }
    bool atlineend = *skipblanks(c.cursor) == '\0';
    if (atlineend && corenextline()) return Outcome::exhausted;
    if (depth == 0) return Outcome::done;
  }
}

// statement = name "=" expr | keyword ... | function {expr} | "{" | letter ...
// False when the loop goes on at once: a keyword or call consumed its statement, or a brace
// opened a block.
bool LowCore::statement(bool execute, int& depth) {
  if (*c.cursor != '$') {
    const char* start = c.cursor;
    std::string name;
    readname(c, name, kNameSize);
    if (!name.empty()) {
      const char* after = skipblanks(c.cursor);
      if (*after == '=') {
        c.cursor = after + 1;
        std::int32_t value = qexpr(c);
        if (execute) c.syms.defsym(name, static_cast<std::uint32_t>(value));
        return true;
      }
      if (corekeyword(name, execute) || corecall(name, execute)) return false;
      c.cursor = start;
    }
  }
  if (*c.cursor == '{') {
    ++depth;
    ++c.cursor;
    return false;
  }
  if (*c.cursor == '}') return true;  // closes a block: the loop's business
  if (!execute) {
    skipstmt();
  } else {
    char letter = *c.cursor;
    command(letter);
    if (letter == 'd' || letter == 'e') repeatletter_ = letter;
  }
  return true;
}

namespace {

// The command letters, in the order of the core's command list; a null handler does nothing.
struct CommandRow {
  char letter;
  void (LowCore::*handler)();
};

// The keywords, in the core's order.
struct KeywordRow {
  const char* name;
  void (LowCore::*handler)(bool execute);
};

}  // namespace

void LowCore::command(char letter) {
  static constexpr CommandRow kCommands[] = {
      {'\0', nullptr},
      {';', nullptr},
      {'*', &LowCore::cmdcomment},
      {'"', &LowCore::cmdprint},
      {'$', &LowCore::cmdregister},
      {'>', &LowCore::cmdlog},
      {'a', &LowCore::cmdassemble},
      {'d', &LowCore::cmddump},
      {'e', &LowCore::cmdexamine},
      {'k', &LowCore::cmdkill},
      {'l', &LowCore::cmdlist},
      {'m', &LowCore::cmdmodify},
      {'p', &LowCore::cmdsource},
      {'r', &LowCore::cmdregisters},
      {'x', &LowCore::cmdevaluate},
      {'b', &LowCore::corebreak},
      {'v', &LowCore::corefunc},
      {'q', &LowCore::cmdquit},
  };
  for (const CommandRow& row : kCommands)
    if (row.letter == letter) {
      if (row.handler) (this->*row.handler)();
      return;
    }
  c.errmsg(msgunknowncommand);
}

void LowCore::cmdcomment() { c.cursor += std::strlen(c.cursor); }

// quit = "q" ["uit"]
void LowCore::cmdquit() {
  bool confirmed = true;
  if (std::strncmp(c.cursor, "quit", 4) == 0) {
    c.cursor += 4;
  } else {
    ++c.cursor;
    qprint("%p", {msgtext(msgsure)});
    std::optional<std::string> answer = host.console ? host.console() : std::nullopt;
    qprint("\n");
    // No answer (the end of the input) cannot refuse; a typed answer must say yes.
    if (answer) {
      const char* p = skipblanks(answer->c_str());
      confirmed = *p == 'y' || *p == 'Y';
    }
  }
  if (confirmed) exitrequest_ = true;
}

// registers = "r" ["i"]
void LowCore::cmdregisters() {
  ++c.cursor;
  qprint("%p", {c.services.registertext()});
  if (*c.cursor == 'i') {
    ++c.cursor;
    std::string text;
    doinstr(c, c.regs.pc, dodisasm, &text);
    qprint(" (%p)", {text});
  }
  qprint("\n");
}

bool LowCore::corekeyword(std::string_view name, bool execute) {
  static constexpr KeywordRow kKeywords[] = {
      {"if", &LowCore::kwif},
      {"else", &LowCore::kwelse},
      {"while", &LowCore::kwwhile},
      {"return", &LowCore::kwreturn},
      {"shift", &LowCore::kwshift},
  };
  for (const KeywordRow& row : kKeywords)
    if (name == row.name) {
      (this->*row.handler)(execute);
      return true;
    }
  return false;
}

// if = "if" expr statement ["else" statement]
void LowCore::kwif(bool execute) {
  push({'I', {}, nullptr, nullptr});
  std::int32_t value = qexpr(c);
  skiptotext();
  statements(c.cursor, execute && value != 0);
  if (!skiptotext() && std::strncmp(c.cursor, "else", 4) == 0) {
    c.cursor += 4;
    skiptotext();
    statements(c.cursor, execute && value == 0);
  }
  control_.pop_back();
}

// An else without its if: its statement is passed over.
void LowCore::kwelse(bool) {
  skiptotext();
  statements(c.cursor, false);
}

// while = "while" expr statement
void LowCore::kwwhile(bool execute) {
  TextPos condition = current_;
  const char* conditioncursor = c.cursor;
  push({'W', {}, nullptr, nullptr});
  for (;;) {
    std::int32_t value = qexpr(c);
    skiptotext();
    statements(c.cursor, execute && value != 0);
    if (returning_ || !execute || value == 0 || stoprequest_ || ended_) break;
    current_ = condition;
    c.cursor = conditioncursor;
  }
  control_.pop_back();
}

void LowCore::kwreturn(bool execute) {
  if (!execute) return;
  returning_ = true;
  if (current_.block && !current_.block->empty()) {
    current_.line = current_.block->size() - 1;
    c.cursor = current_.block->back().c_str();
  }
  c.cursor += std::strlen(c.cursor);
}

// shift = "shift" [expr]
void LowCore::kwshift(bool execute) {
  std::int32_t n = atend(c.cursor) ? 0 : qexpr(c);
  if (!execute) return;
  if (n > 8 || n < 0 || !frame_) corefatal(msgbadargument);
  auto index = static_cast<std::size_t>(n == 0 ? 1 : n);
  if (index > frame_->size()) return;
  auto frame = std::make_shared<std::vector<std::int32_t>>(*frame_);
  frame->erase(frame->begin() + static_cast<std::ptrdiff_t>(index - 1));
  setframe(std::move(frame));
}

// call = function { expr [","] }
bool LowCore::corecall(std::string_view name, bool execute) {
  CoreFunction* function = findfunction(name);
  if (!function) return false;
  BlockRef body = function->block;
  auto args = std::make_shared<std::vector<std::int32_t>>();
  while (nextitem()) {
    if (args->size() == kMaxArguments) corefatal(msgtoomanyargs);
    const char* before = c.cursor;
    args->push_back(qexpr(c));
    if (c.cursor == before) break;  // nothing an expression could read
  }
  if (!execute || !body || body->empty()) return true;
  push({'M', current_, c.cursor, frame_});
  std::size_t level = control_.size();
  setframe(std::move(args));
  current_ = {body, 0};
  c.cursor = (*body)[0].c_str();
  // The body runs until the end of its last line returns to the caller.
  while (control_.size() >= level && !ended_) {
    if (statements(c.cursor, true) == Outcome::exhausted && control_.size() >= level) {
      ControlEntry call = control_[level - 1];
      control_.resize(level - 1);
      current_ = call.pos;
      c.cursor = call.cursor;
      setframe(call.frame);
      returning_ = false;
    }
  }
  return true;
}

// Runs every line of a block from `start` in its first line. The block sees an empty
// control stack, so the end of its last line cannot return from a call outside it.
void LowCore::runblock(const BlockRef& block, const char* start) {
  std::vector<ControlEntry> outer = std::move(control_);
  control_.clear();
  current_ = {block, 0};
  for (const char* p = start; !ended_ && statements(p, true) == Outcome::done;) p = c.cursor;
  control_ = std::move(outer);
}

int LowCore::corenextline() {
  if (!current_.block) return 1;
  if (current_.line + 1 < current_.block->size()) {
    ++current_.line;
    c.cursor = (*current_.block)[current_.line].c_str();
    return 0;
  }
  if (!control_.empty() && control_.back().kind == 'M') {
    ControlEntry call = std::move(control_.back());
    control_.pop_back();
    current_ = call.pos;
    c.cursor = call.cursor;
    setframe(call.frame);
    returning_ = false;
    return 0;
  }
  return 1;
}

void LowCore::skipstmt() {
  int braces = 0;
  bool quoted = false;
  for (; *c.cursor; ++c.cursor) {
    char ch = *c.cursor;
    if (ch == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (ch == '{') {
      ++braces;
    } else if (ch == '}') {
      if (braces == 0) return;
      if (--braces == 0) {
        ++c.cursor;
        return;
      }
    } else if (ch == ';' && braces == 0) {
      return;
    }
  }
}

bool LowCore::nextitem() {
  for (;;) {
    c.cursor = skipblanks(c.cursor);
    if (*c.cursor != ',') return !atend(c.cursor);
    ++c.cursor;
  }
}

int LowCore::skiptotext() {
  for (;;) {
    c.cursor = skipblanks(c.cursor);
    if (*c.cursor) return 0;
    if (corenextline()) return 1;
  }
}

std::optional<std::string> LowCore::getcmdline(std::size_t size) {
  for (;;) {
    std::string line;
    bool toolong = false;
    if (cmdfile_) {
      std::vector<char> buffer(size + 2);
      std::size_t n = getl(cmdfile_, buffer.data(), buffer.size());
      if (n == 0) {
        closecmdfile();
        return std::nullopt;
      }
      line.assign(buffer.data(), n);
      // The rest of an overlong line is passed over, never read as a line of its own.
      while (line.back() != '\n' && n == buffer.size()) {
        toolong = true;
        n = getl(cmdfile_, buffer.data(), buffer.size());
        if (n == 0) break;
        line.assign(buffer.data(), n);
      }
    } else {
      std::optional<std::string> typed = host.console ? host.console() : std::nullopt;
      if (!typed) return std::nullopt;
      line = *typed;
      c.services.putstrings("\n");
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (toolong || line.size() > size) {
      c.errmsg(msgstringtoolong);
      continue;
    }
    return line;
  }
}

std::optional<std::string> LowCore::readline(std::string_view prompt, std::size_t size) {
  if (fromconsole()) c.services.putstrings(prompt);
  return getcmdline(size);
}

void LowCore::setcmdfile(std::FILE* file) {
  closecmdfile();
  cmdfile_ = file;
}

void LowCore::closecmdfile() {
  if (cmdfile_) std::fclose(cmdfile_);
  cmdfile_ = nullptr;
}

void LowCore::writeedscript(std::FILE* stream, const TextBlock& lines) {
  std::fputs("1,$c\n", stream);
  for (const std::string& line : lines) {
    std::fputs(line.c_str(), stream);
    std::fputs("\n", stream);
  }
  std::fputs(".\nq\n", stream);
}

void LowCore::warnbox(std::string_view text) { c.services.messagebox("Warning", text, false); }

}  // namespace kiv
