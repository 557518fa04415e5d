// The command language: statements (`docmd`, `doblock`), the dispatch of one command word,
// output and errors, command files, the record file, output redirection, and the small text
// operations every handler uses.
//
// The interpreter works on the text in place with cursors; a handler returns the cursor at
// which interpretation goes on, and `empty` says that the rest of the line was consumed.
// Only loop bodies and conditions are copied. Conditions are C expressions of the evaluator
// (expr.cpp), true when not zero.
#include <cstring>
#include <string>

#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/base/textio.h"
#include "kiv/core/debugger.h"
#include "support/process.h"
#include "kiv/core/expr.h"

namespace kiv {

const char Debugger::empty[] = "";

namespace {

// Lines of a command file are read in pieces of this size.
constexpr std::size_t cmdlinesize = 511;
// Command files that input command files: the nesting allowed.
constexpr int cmdfilelimit = 16;
// Characters of a command word that the lookup copies.
constexpr std::size_t wordsize = 16;

bool startswith(const char* p, const char* word) { return std::strncmp(p, word, std::strlen(word)) == 0; }

}  // namespace

Debugger::Debugger(CoreServices& s) : services(s), core(s), low(core) {
  core.initcore();
  core.eventhead = events.bushead();
  low.host.hasdebug = [this] { return !debug.records().empty(); };
  low.host.debugrecordat = [this](std::uint16_t address) -> std::optional<SourceRecord> {
    for (const DebugRecord& r : debug.records()) {
      if (r.loc > address) break;
      if (r.loc == address && (r.kind == debuginfo::kLine || r.kind == debuginfo::kFuncStart))
        return SourceRecord{r.text, r.line, r.line2 > r.line ? r.line2 : r.line + 1};
    }
    return std::nullopt;
  };
  low.host.opensrcfile = [this](const std::string& name) { return sources.open(name, false); };
}

Debugger::~Debugger() {
  core.eventhead = nullptr;
  core.mem.closeswap();
}

// ---- output and errors ----------------------------------------------------------------------

void Debugger::putstrings(std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) services.putstrings(t);
}

void Debugger::putformat(std::string_view format, std::initializer_list<FmtArg> args) {
  services.putstrings(fmtstring(format, args));
}

// While a command file runs an error is a "#error: " line of the output; otherwise the box.
void Debugger::puterror(std::initializer_list<std::string_view> texts) {
  ++errorcount;
  std::string text;
  for (std::string_view t : texts) text += t;
  if (commandfiles.online()) {
    services.putstrings("#error: ");
    services.putstrings(text);
    return;
  }
  services.messagebox("Error", text, false);
}

std::string Debugger::excerpt(std::string_view text, std::size_t place) {
  // A line's worth: what is quoted beside the message and the place stays within a line.
  constexpr std::size_t kExcerpt = 60;
  text = text.substr(0, text.find('\n'));
  if (text.size() <= kExcerpt) return std::string(text);
  std::string cut(text.substr(0, kExcerpt));
  cut += "... (";
  if (place < text.size()) cut += "at character " + std::to_string(place + 1) + " of ";
  if (place == text.size()) cut += "at the end of ";
  return cut + std::to_string(text.size()) + " characters)";
}

int Debugger::errmsg(int n) {
  puterror(msgtext(n));
  return 1;
}

// ---- output files -------------------------------------------------------------------------

OutputFiles::~OutputFiles() {
  if (recordfile) std::fclose(recordfile);
  if (redirectfile) std::fclose(redirectfile);
}

void OutputFiles::record(const char* line) {
  if (recordfile && !recordpaused && (std::fputs(line, recordfile) < 0 || std::fputc('\n', recordfile) == EOF)) {
    std::fclose(recordfile);
    recordfile = nullptr;
    d.puterror({msgtext(Text::cantwrite), recordname, "\n"});
  }
}

void OutputFiles::setrecord(std::string_view name) {
  if (name.empty()) {
    if (recordfile && std::fclose(recordfile) != 0) d.puterror({msgtext(Text::cantwrite), recordname, "\n"});
    recordfile = nullptr;
    return;
  }
  if (recordfile) {
    d.puterror({msgtext(msglogopen), "\n"});
    return;
  }
  if (d.refusedtarget(name)) return;
  recordname = name;
  recordfile = std::fopen(recordname.c_str(), "w");
  if (!recordfile) d.puterror({msgtext(msgcantcreate), " ", name, "\n"});
}

int OutputFiles::setoutput(const char* name, bool append) {
  close();
  name = Debugger::skipblanks(name);
  if (*name == '\0') return 1;
  if (d.refusedtarget(name)) return 0;
  redirectname = name;
  redirectfile = std::fopen(name, append ? "a" : "w");
  if (!redirectfile) {
    d.puterror({msgtext(Text::cantopenname), name, msgtext(Text::forredirection)});
    return 0;
  }
  return 1;
}

void OutputFiles::write(std::string_view text) {
  if (!redirectfile) return;
  if (std::fwrite(text.data(), 1, text.size(), redirectfile) == text.size()) return;
  std::string name = redirectname;
  close();
  d.puterror({msgtext(Text::cantwrite), name, "\n"});
}

const char* OutputFiles::writes(const std::string& path) const {
  if (recordfile && support::samefile(path, recordname)) return "the record file";
  if (redirectfile && support::samefile(path, redirectname)) return "the output redirection file";
  return nullptr;
}

void OutputFiles::close() {
  bool written = true;
  if (redirectfile) written = std::fclose(redirectfile) == 0 && written;
  redirectfile = nullptr;
  if (!written) d.puterror({msgtext(Text::cantwrite), redirectname, "\n"});
}

bool Debugger::refusedtarget(std::string_view name, std::string_view refusal) {
  std::string path(name);
  std::string_view what;
  if (!loader.program().empty() && support::samefile(path, loader.program())) what = "the loaded program";
  if (commandfiles.runs(path)) what = "a command file that runs";
  // The record file and the redirection file are written as they go: a second stream into
  // either would interleave with it.
  if (const char* open = outputs.writes(path)) what = open;
  for (const FileRecord& file : debug.files())
    if (what.empty() && sources.reaches(file.name, path)) what = "a source file of the loaded program";
  if (what.empty()) return false;
  if (refusal.empty())
    puterror({msgtext(msgcantcreate), " ", name, msgtext(Text::itis), what, "\n"});
  else
    puterror({refusal, name, msgtext(Text::itis), what, "\n"});
  return true;
}

// ---- statements ---------------------------------------------------------------------------

namespace {

// The end of a command inside a braced body: the first ';' outside braces and quotes, or
// the '}' that closes the body; null when it ends with the text.
const char* bodycommandend(const char* p) {
  int depth = 0;
  for (; *p; ++p) {
    if (*p == '"' || *p == '\'') {
      for (char quote = *p++; *p && *p != quote; ++p)
        if (*p == '\\' && p[1]) ++p;
      if (!*p) return nullptr;
    } else if (*p == '{') {
      ++depth;
    } else if (*p == '}' && --depth < 0) {
      return p;
    } else if (*p == ';' && depth == 0) {
      return nullptr;
    }
  }
  return nullptr;
}

// The statement interpreter of one `docmd`: it keeps whether the script ended.
struct Script {
  Debugger& d;
  int announce;
  bool ended = false;
  int bodies = 0;  // braced bodies open

  // A command; inside a braced body, one that the body's '}' ends runs from a copy that ends
  // there, as the last command of a line, so that its word and its arguments end before it.
  const char* command(const char* p) {
    const char* close = bodies > 0 ? bodycommandend(p) : nullptr;
    if (!close) return d.execcmd(p, announce);
    std::string text(p, close);
    const char* q = d.execcmd(text.c_str(), announce);
    return q == Debugger::empty ? close : p + (q - text.c_str());
  }

  const char* next(const char* p) const { return Debugger::skipblanks(p); }
  void error(const char* prefix) {
    d.puterror({prefix, msgtext(msgsyntax), "\n"});
  }
  const char* end() {
    ended = true;
    return nullptr;
  }

  // condition = expression ")"   (the "(" already read)
  bool condition(const char*& p, bool& truth) {
    int before = d.errorcount;
    std::optional<std::int32_t> v = d.evaluate(p);
    if (!v || d.errorcount != before || *p != ')') return false;
    ++p;
    truth = *v != 0;
    return true;
  }

  // statement = "if" ... | "while" ... | "do" ... | "return" | command [";"]
  const char* statement(const char* p) {
    if (startswith(p, "if")) return kwif(p + 2);
    if (startswith(p, "while")) return kwwhile(p + 5);
    if (startswith(p, "do")) return kwdo(p + 2);
    if (startswith(p, "return")) return end();
    const char* q = next(command(p));
    if (d.quitflag) return end();
    if (*q == '\0' || *q == '}') return q;  // the last command of a braced block ends at its '}'
    if (*q == ';') return q + 1;
    d.puterror({msgtext(msgmissing), msgtext(Text::semicolon), q, "\n"});
    return q;
  }

  // body = "{" statement... "}" | statement
  const char* body(const char* p) {
    if (*p != '{') return statement(p);
    struct Open {
      int& n;
      explicit Open(int& n) : n(++n) {}
      ~Open() { --n; }
    } open(bodies);
    int depth = 1;
    p = next(p + 1);
    if (*p == '}') return p + 1;  // an empty block runs nothing
    p = statement(p);
    for (;;) {
      if (ended || !p) {
        if (!p && !ended) ended = true;
        error("{}: ");
        return nullptr;
      }
      p = next(p);
      if (*p == '\0') {
        error("{}: ");
        return end();
      }
      if (*p == '{') {
        ++depth;
        ++p;
      } else if (*p == '}') {
        ++p;
        if (--depth == 0) return p;
      } else {
        p = statement(p);
      }
    }
  }

  // Skips a body: a braced block to its matching "}", else up to the next ";".
  const char* skip(const char* p) {
    char endchar = *p == '{' ? '}' : ';';
    int depth = 0;
    for (; *p; ++p) {
      if (*p == '{') ++depth;
      if (*p == endchar && (endchar == ';' || --depth == 0)) return p + 1;
      if (endchar == ';' && *p == '}') --depth;
    }
    if (endchar == '}') error("if: ");
    return p;
  }

  // if = "if" "(" condition body ["else" body]
  const char* kwif(const char* p) {
    const char* after = p;
    p = next(p);
    if (*p != '(') {
      error("if: ");
      return after;
    }
    ++p;
    bool truth = false;
    if (!condition(p, truth) || *next(p) == '\0') {
      error("if: ");
      return end();
    }
    p = next(p);
    if (truth) {
      p = body(p);
      if (!p || ended) return nullptr;
      p = next(p);
      if (startswith(p, "else")) {
        p = next(p + 4);
        if (*p == '\0') {
          error("else: ");
          return end();
        }
        p = skip(p);
      }
      return p;
    }
    p = next(skip(p));
    if (startswith(p, "else")) {
      p = next(p + 4);
      if (*p == '\0') {
        d.puterror({msgtext(msgbadfunction), "\n"});
        return end();
      }
      return body(p);
    }
    return p;
  }

  // while = "while" "(" condition body
  const char* kwwhile(const char* p) {
    const char* after = p;
    p = next(p);
    if (*p != '(') {
      error("while: ");
      return after;
    }
    ++p;
    std::string condcopy = p;
    bool truth = false;
    if (!condition(p, truth)) {
      error("while: ");
      return end();
    }
    p = next(p);
    if (*p == '\0') {
      error("while: ");
      return end();
    }
    std::string bodycopy = p;
    if (!truth) return skip(p);
    // A loop that would run for ever ends, with its script, at a stop request (the Stop
    // command, Esc), as a run does; one made before the loop does not count.
    d.run.stop(false);
    while (truth && !ended) {
      if (!body(bodycopy.c_str()) || ended) return nullptr;
      if (d.run.stopping()) return end();
      const char* c = condcopy.c_str();
      if (!condition(c, truth)) truth = false;
    }
    return skip(p);
  }

  // do = "do" body "while" "(" condition ";"
  const char* kwdo(const char* p) {
    p = next(p);
    if (*p == '\0') {
      error("do: ");
      return end();
    }
    std::string bodycopy = p;
    d.run.stop(false);  // a stop request ends the loop, as for `while`
    p = body(p);
    if (!p || ended) return nullptr;
    p = next(p);
    if (*p == '\0') {
      error("do: ");
      return end();
    }
    if (!startswith(p, "while")) {
      error("do: ");
      return p;
    }
    const char* after = p + 5;
    p = next(after);
    if (*p != '(') {
      error("do while: ");
      return after;
    }
    ++p;
    std::string condcopy = p;
    const char* c = condcopy.c_str();
    for (;;) {
      bool truth = false;
      if (!condition(c, truth)) {
        error("do while: ");
        return end();
      }
      if (!truth) break;
      if (!body(bodycopy.c_str()) || ended) return nullptr;
      if (d.run.stopping()) return end();
      c = condcopy.c_str();
    }
    p += c - condcopy.c_str();
    p = next(p);
    if (*p != ';') error("do while: ");
    return p;
  }
};

}  // namespace

std::optional<std::int32_t> Debugger::evaluate(const char*& cursor) {
  int error = 0;
  const char* start = cursor;
  std::unique_ptr<ExprResult> r = xexpr(cursor, error, true);
  if (error) {
    puterror({msgtext(error), ": ", excerpt(std::string_view(start, std::strcspn(start, ";\n")), cursor - start), "\n"});
    return std::nullopt;
  }
  return r->isfloat() ? static_cast<std::int32_t>(r->data.real) : r->data.integer;
}

const char* Debugger::docmd(const char* text, int announce) {
  if (!eventblock) outputs.record(text);
  if (*text == ';') return text;
  Script script{*this, announce};
  const char* p = script.statement(skipblanks(text));
  return p ? p : empty;
}

const char* Debugger::doblock(const char* text, int announce) {
  const char* p = skipblanks(text);
  while (*p && *p != '}' && !quitflag) {
    p = docmd(p, announce);
    for (p = skipblanks(p); *p == ';'; p = skipblanks(p + 1)) {
    }
  }
  return p;
}

// ---- dispatch -------------------------------------------------------------------------------

const CommandRow* Debugger::findcmd(const char* word) const {
  char buffer[wordsize + 1] = {};
  std::size_t n = 0;
  for (; n < wordsize && word[n]; ++n)
    buffer[n] = static_cast<char>(word[n] >= 'A' && word[n] <= 'Z' ? word[n] + 32 : word[n]);
  for (const CommandRow* row = commandtable; row->name; ++row) {
    if (row->length > n || std::strncmp(buffer, row->name, row->length) != 0) continue;
    char after = buffer[row->length];
    if (after != '\0' && after != ';' && !isblank(after)) continue;
    if ((row->flags & cfinternals) && !internalsmode) continue;
    return row;
  }
  return nullptr;
}

const char* Debugger::execcmd(const char* text, int announce) {
  services.pump();
  norefresh = false;
  const char* result = empty;
  const CommandRow* row = nullptr;
  if (services.extensioncommand(text)) {
    // A loaded extension took the line.
  } else if (row = findcmd(text); !row) {
    puterror({msgtext(msgunknowncommand), ": ", text, "\n"});
    norefresh = true;
  } else if ((row->flags & cfneedsdebug) && debug.records().empty()) {
    puterror({msgtext(msgnosource), "\n"});
    norefresh = true;
  } else if ((row->flags & cfneedsframe) && !frames.current()) {
    puterror({msgtext(msgnoframe), "\n"});
    norefresh = true;
  } else {
    if (row->flags & cfnorefresh) norefresh = true;
    result = (this->*row->handler)(skipblanks(text + row->length), announce);
  }
  if (quitflag) return result;
  if (!norefresh) ++refreshcount;
  if (!norefresh && run.nest() == 0) services.request(GuiRequest::refreshafterstop, 0);
  if (tempcleanup) events.removetemporary();
  if (services.windowshown(GuiWindow::registers)) refreshregs();
  return result;
}

// ---- files ----------------------------------------------------------------------------------

int CommandFiles::run(std::string_view name) {
  std::string path(name), opened;
  // Only a regular file: a device would deliver lines for ever.
  auto tryopen = [&](const std::string& candidate) -> std::FILE* {
    if (support::pathkind(candidate) != support::PathKind::file) return nullptr;
    std::FILE* f = std::fopen(candidate.c_str(), "r");
    if (f) opened = candidate;
    return f;
  };
  std::FILE* file = tryopen(path);
  for (std::size_t start = 0; !file && !d.sources.path().empty() && start <= d.sources.path().size();) {
    std::size_t bar = d.sources.path().find('|', start);
    std::string entry = d.sources.path().substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (entry.empty()) break;
    if (entry.back() == '\\' || entry.back() == '/') entry.pop_back();
    file = tryopen(entry + "\\" + path);
    if (!file) file = tryopen(entry + "/" + path);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (!file) {
    d.puterror({name, ": ", msgtext(msgredirect), "\n"});
    return 0;
  }
  // The file is the command input too, where prompts read their answers.
  struct Closer {
    std::FILE* f;
    int& depth;
    std::FILE*& input;
    std::FILE* outer;
    std::vector<std::string>& files;
    ~Closer() {
      std::fclose(f);
      --depth;
      input = outer;
      files.pop_back();
    }
  } closer{file, ++depth, promptinput, promptinput, open};
  open.push_back(opened);
  promptinput = file;
  if (depth > cmdfilelimit) {
    d.puterror({name, ": ", msgtext(msgstackoverflow), "\n"});
    return 0;
  }
  char line[cmdlinesize + 1];
  for (;;) {
    std::size_t n = getl(file, line, cmdlinesize);
    if (n == 0 || d.quitflag) break;
    line[n] = '\0';
    linerunning = true;
    if (!d.quiet) d.services.putstrings(std::string_view(line, n));
    if (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
    d.docmd(line, 1);
    // A command typed while the window's messages are pumped is the user's, not the file's:
    // its errors go to the box, not to the file's "#error: " lines.
    linerunning = false;
    d.services.pump();
  }
  linerunning = false;
  return 1;
}

bool CommandFiles::runs(const std::string& path) const {
  for (const std::string& file : open)
    if (support::samefile(path, file)) return true;
  return false;
}

// ---- text operations ------------------------------------------------------------------------

const char* Debugger::skipblanks(const char* p) {
  while (*p && isblank(*p)) ++p;
  return p;
}

const char* Debugger::cmdend(const char* p) {
  int depth = 0;
  for (; *p; ++p) {
    if (*p == ';' && depth == 0) return p;
    if (*p == '{') ++depth;
    if (*p == '}' && --depth == 0) return p + 1;
  }
  return p;
}

std::string Debugger::grabblock(const char*& p) {
  if (!p || *p == '\0') return {};
  if (*p != '{') {
    const char* e = std::strchr(p, ';');
    if (!e) e = p + std::strlen(p);
    std::string block(p, e);
    p = e;
    return block;
  }
  int depth = 0;
  const char* q = p;
  for (; *q; ++q) {
    if (*q == '{') ++depth;
    if (*q == '}' && --depth == 0) break;
  }
  if (*q == '\0') {
    puterror(msgtext(Text::bracemissing));
    std::string block(p + 1, q);
    p = q;
    return block;
  }
  std::string block(p + 1, q);
  p = skipblanks(q + 1);
  return block;
}

bool Debugger::parselinecol(std::string_view text, int& line, int& column) {
  std::int32_t v = 0;
  std::size_t used = buftol(text, v, 1);
  line = v;
  column = -1;
  if (used < text.size() && text[used] == '.') {
    std::int32_t c = 0;
    std::size_t more = buftol(text.substr(used + 1), c, 1);
    column = c;
    used += 1 + more;
  }
  return used == text.size() && !text.empty();
}

bool Debugger::isplainnum(std::string_view text, std::uint32_t& value) {
  if (text.empty() || std::strchr("uUlL", text[0])) return false;
  std::int32_t v = 0;
  if (buftol(text, v, 1) != text.size()) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

std::string Debugger::hexstr(std::uint32_t v) { return "0x" + ltobuf(v, 16); }

std::string Debugger::hexstrpad(std::uint32_t v) {
  std::string s = hexstr(v);
  if (s.size() < 7) s.resize(7, ' ');
  return s;
}

std::string Debugger::hexdotstr(std::uint32_t address, int bit) {
  std::string s = hexstr(address) + "." + std::to_string(bit);
  s.resize(10, ' ');
  return s;
}

std::string Debugger::decstrpad(std::uint32_t value, int width, char fill) {
  width = std::min(width, 15);
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), fill) + digits;
}

}  // namespace kiv
