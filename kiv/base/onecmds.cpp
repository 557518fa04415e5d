// The core's one-letter commands: list symbols (l), dump (d), modify (m), register ($),
// examine (e), evaluate (x), assemble (a), kill symbols (k), log file (>), formatted print
// (") and source display (p).
//
// Each command starts with the cursor on its letter and leaves it after what it read. Memory
// is reached with the plain accessors, so no memory hooks or data breakpoints see it. The
// dump and examine commands walk the address space in 32 bits and stop at its end, so a range
// that reaches 0xFFFF ends. Lines that a command reads (assemble, modify, strings) come from
// the command stream and are interpreted with the cursor moved to them and then put back.
#include <algorithm>
#include <cstring>

#include "kiv/base/decoder.h"
#include "kiv/base/lineasm.h"
#include "kiv/base/lowcore.h"
#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/base/pattern.h"
#include "kiv/base/qexpr.h"
#include "kiv/base/registers.h"
#include "kiv/base/textio.h"

namespace kiv {
namespace {

// Carries out the one-letter commands: each handler steps over its letter, parses options and
// operands at the core's cursor, then acts on memory, registers, symbols or files and prints
// through qprint. The dump, modify, examine and assemble commands share address_, so each
// continues where the last of them stopped unless given an address. Unit sizes, default counts and
// the evaluation format also persist between commands. Modify and assemble can read further lines,
// which are parsed by pointing the cursor at them for a while. Examine draws source lines through
// a small cache and a source file kept open between calls.
constexpr std::uint32_t kSpaceEnd = 0x10000;  // one past the last target address
// The short limit serves the lines modify reads; the long one serves assembly lines and the pieces
// in which source lines are read.
constexpr std::size_t kShortLine = 80;
constexpr std::size_t kLongLine = 512;

// The range of d and e: the end address, or a count of bytes or lines.
struct Span {
  // These defaults describe a command with no range: it runs by count, and since no count was
  // given the command falls back on the one it remembers.
  bool countmode = true;
  bool countgiven = false;
  std::uint32_t value = 0;
};

// span = [address] [","] ["#"] [count | end]
Span readspan(Core& c, std::uint16_t& address) {
  Span span;
  c.cursor = skipblanks(c.cursor);
  // An omitted address leaves the caller's value alone, which is how a bare command continues from
  // address_.
  if (!atend(c.cursor) && *c.cursor != '#') address = static_cast<std::uint16_t>(qexpr(c));
  if (isoneof(c, ",")) ++c.cursor;
  bool hash = isoneof(c, "#");
  if (hash) ++c.cursor;
  if (atend(c.cursor)) return span;
  span.value = static_cast<std::uint32_t>(qexpr(c));
  // Only '#' makes the number a count; without it the number is an end address. A count of zero is
  // treated as not given, so "#0" neither replaces the remembered count nor yields an empty
  // listing.
  span.countmode = hash;
  span.countgiven = hash && span.value != 0;
  return span;
}

// Moves the cursor to another text for the life of the object.
class CursorSwap {
 public:
  // Only the pointer is taken, so the text must outlive the object. The destructor puts the old
  // cursor back on every way out of the scope, so parsing of the command resumes where it stood.
  CursorSwap(Core& c, const char* text) : c_(c), saved_(c.cursor) { c.cursor = text; }
  ~CursorSwap() { c_.cursor = saved_; }
  CursorSwap(const CursorSwap&) = delete;
  CursorSwap& operator=(const CursorSwap&) = delete;

 private:
  Core& c_;
  const char* saved_;
};

void store(Core& c, std::uint16_t address, char size, std::uint32_t value) {
  switch (size) {
    case 'w': c.mem.pokeword(address, static_cast<std::uint16_t>(value)); break;
    case 'l': c.mem.pokelong(address, value); break;
    // Any size other than 'w' and 'l' means a byte, in step with unitsize; the value is cut to the
    // unit before it is stored.
    default: c.mem.pokebyte(address, static_cast<std::uint8_t>(value)); break;
  }
}

int unitsize(char size) { return size == 'w' ? 2 : size == 'l' ? 4 : 1; }

}  // namespace

// list = "l" ["s" | "p" | "f" | "i"] [digit] [pattern]
void LowCore::cmdlist() {
  ++c.cursor;
  char kind = 's';
  // strchr also finds the terminating zero of its set, so the end of the text must be ruled out
  // first or the cursor would run past it. The same guard stands before the other option letters.
  if (*c.cursor && std::strchr("spfi", *c.cursor)) kind = *c.cursor++;
  int columns = 1;
  // The digit is clamped to 1 to 5 columns, so '0' acts as 1 and '9' as 5.
  if (*c.cursor >= '0' && *c.cursor <= '9') columns = std::clamp(*c.cursor++ - '0', 1, 5);
  // The line is shared out among the columns, and symbol listings give up 10 characters for the
  // value. Two columns leave 39 for a function name and 29 as the base width of a symbol name.
  int width = std::min(78 / columns, 64);
  if (kind != 'f') width -= 10;
  PatternCode code;
  c.cursor = skipblanks(c.cursor);
  if (!atend(c.cursor)) {
    std::string pattern;
    if (readword(c, pattern, kNameSize) != pattern.size() || pattern.empty()) return;
    // The anchors make the pattern cover the whole name, so a plain word selects that name and not
    // the names containing it.
    if (!compilepat(code, '\0', "^" + pattern + "$")) {
      c.errmsg(msgsyntax);
      return;
    }
  }
  int count = 0;
  auto entry = [&](const std::string& name) {
    // An empty code means no pattern was given and accepts every name. The newline is added for
    // the matcher only and is not printed.
    if (!code.empty() && !matchany(name + "\n", code)) return false;
    c.services.pump();
    return true;
  };
  auto endentry = [&] {
    if (++count % columns == 0) qprint("\n");
  };
  if (kind == 'f') {
    for (const CoreFunction& function : functions_)
      if (entry(function.name)) {
        qprint("%- np", {width, function.name});
        endentry();
      }
  } else {
    for (const SymbolRecord& sym : c.syms.records()) {
      bool special = !sym.name.empty() && sym.name[0] == '.';
      // 's' drops names starting with a dot and 'p' keeps only those; 'i' passes neither test and
      // so lists both sorts.
      if ((kind == 's' && special) || (kind == 'p' && !special) || !entry(sym.name)) continue;
      int digits = sym.value > 0xFFFF ? 8 : 4;
      // The name field shrinks as the value grows, which keeps the columns aligned: 4 digits with
      // width + 1, or 8 digits with width - 3, both come to width + 5.
      qprint("0x%+0nhl: %- np", {digits, sym.value, width + 5 - digits, sym.name});
      endentry();
    }
  }
  // Ends a last row that is only partly filled; a full one already got its newline from endentry.
  if (count % columns != 0) qprint("\n");
}

// dump = "d" ["b" | "w" | "l"] span
void LowCore::cmddump() {
  ++c.cursor;
  if (*c.cursor && std::strchr("bwl", *c.cursor)) dumpsize_ = *c.cursor++;
  Span span = readspan(c, address_);
  if (span.countgiven) dumpcount_ = static_cast<std::int32_t>(span.value);
  std::uint32_t count = span.value ? span.value : static_cast<std::uint32_t>(dumpcount_);
  // An end address is inclusive here, hence the cap at the last address and the <= in the loop;
  // examine treats its end as exclusive. In count mode the end is only the limit of the address
  // space.
  std::uint32_t end = span.countmode ? kSpaceEnd : std::min<std::uint32_t>(span.value, kSpaceEnd - 1);
  std::uint32_t at = address_;
  while (at <= end && at < kSpaceEnd) {
    auto address = static_cast<std::uint16_t>(at);
    std::uint8_t bytes[16];
    c.mem.peekblock(bytes, address, 16);
    qprint("0x%+0nhl   ", {4, address});
    // A line is always 16 bytes, and the step is the unit size, so the reads at i + 1 and i + 3
    // stay inside the block. Units are put together with the high byte first.
    for (int i = 0; i < 16; i += unitsize(dumpsize_)) {
      if (dumpsize_ == 'w')
        qprint("%+04hi ", {bytes[i] << 8 | bytes[i + 1]});
      else if (dumpsize_ == 'l')
        qprint("%+08hl ", {static_cast<std::uint32_t>(bytes[i]) << 24 | bytes[i + 1] << 16 |
                           bytes[i + 2] << 8 | bytes[i + 3]});
      else
        qprint("%+02hi ", {bytes[i]});
    }
    char text[16];
    for (int i = 0; i < 16; ++i) {
      // The top bit is dropped before the printable test, so 0xC1 shows as 'A'; control characters
      // become dots.
      char ch = static_cast<char>(bytes[i] & 0x7F);
      text[i] = ch < 0x20 || ch == 0x7F ? '.' : ch;
    }
    qprint("  %b\n", {text, 16});
    at += 16;
    if (span.countmode) {
      // Counts round up to whole lines: 20 prints one line, leaves 4, prints a second and stops.
      // at has already moved on, so the next dump starts after the last line shown.
      if (count <= 16) break;
      count -= 16;
    }
  }
  // The cut to 16 bits turns the end of the address space, 0x10000, into address 0.
  address_ = static_cast<std::uint16_t>(at);
}

// modify = "m" ("s" strings | ["b" | "w" | "l"]) [address] ["," | "="] [values]
void LowCore::cmdmodify() {
  ++c.cursor;
  bool strings = *c.cursor == 's';
  if (strings)
    ++c.cursor;
  else if (*c.cursor && std::strchr("bwl", *c.cursor))
    modifysize_ = *c.cursor++;
  c.cursor = skipblanks(c.cursor);
  if (!atend(c.cursor) && *c.cursor != '=' && *c.cursor != '"' && *c.cursor != '?')
    address_ = static_cast<std::uint16_t>(qexpr(c));
  if (isoneof(c, ",=")) ++c.cursor;
  auto put = [&](std::uint8_t byte) {
    c.mem.pokebyte(address_, byte);
    // The cast wraps the address from 0xFFFF to 0, so a long string continues at the bottom of
    // memory.
    address_ = static_cast<std::uint16_t>(address_ + 1);
  };
  if (strings) {
    // item = '"' chars '"' | "?" [count]
    while (nextitem()) {
      if (*c.cursor == '"') {
        std::string_view text(c.cursor + 1);
        std::size_t i = 0;
        // escchar leaves i on the last character of the escape and the loop's increment steps past
        // it. An escaped quote is consumed inside escchar, so it is stored and does not end the
        // string.
        for (; i < text.size() && text[i] != '"'; ++i)
          put(static_cast<std::uint8_t>(text[i] == '\\' ? escchar(text, i) : text[i]));
        // Steps over the opening quote, the characters and the closing quote if there is one. For
        // "ab" in quotes i is 2 and the cursor moves 4; without the closing quote it stops at the
        // end of the text.
        c.cursor += 1 + i + (i < text.size() ? 1 : 0);
      } else if (*c.cursor == '?') {
        ++c.cursor;
        std::int32_t limit = atend(c.cursor) ? 0 : qexpr(c);
        std::optional<std::string> line = getcmdline(kShortLine);
        if (!line) break;
        std::size_t n = line->size();
        // A count after '?' can only shorten the line read; zero or a negative count stores all of
        // it.
        if (limit > 0) n = std::min(n, static_cast<std::size_t>(limit));
        for (std::size_t i = 0; i < n; ++i) put(static_cast<std::uint8_t>((*line)[i]));
      } else {
        c.errmsg(msgsyntax);
        return;
      }
    }
    return;
  }
  int size = unitsize(modifysize_);
  if (nextitem()) {
    while (nextitem()) {
      const char* before = c.cursor;
      store(c, address_, modifysize_, static_cast<std::uint32_t>(qexpr(c)));
      address_ = static_cast<std::uint16_t>(address_ + size);
      // An expression that consumed nothing would be met again on each pass, so the loop ends when
      // the cursor has not moved.
      if (c.cursor == before) break;
    }
    return;
  }
  for (;;) {
    // Without values on the command line the command goes interactive. The address and present
    // value are shown only when input comes from the console; an empty line keeps the unit and
    // moves on, and "." or the end of input finishes.
    if (fromconsole()) {
      std::uint32_t value = modifysize_ == 'w'   ? c.mem.peekword(address_)
                            : modifysize_ == 'l' ? c.mem.peeklong(address_)
                                                 : c.mem.peekbyte(address_);
      qprint("0x%+0nhl: 0x%+0nhl = ", {4, address_, size * 2, value});
    }
    std::optional<std::string> line = getcmdline(kShortLine);
    if (!line || *line == ".") return;
    if (!line->empty()) {
      CursorSwap swap(c, line->c_str());
      store(c, address_, modifysize_, static_cast<std::uint32_t>(qexpr(c)));
    }
    address_ = static_cast<std::uint16_t>(address_ + size);
  }
}

// register = "$" name [["="] expr]
void LowCore::cmdregister() {
  ++c.cursor;
  std::string name;
  readname(c, name, kNameSize);
  int code = regcode(name);
  if (code == 0) {
    c.errmsg(msgunknownreg);
    return;
  }
  if (isoneof(c, "=")) ++c.cursor;
  // The "=" is optional: anything left that is not a backslash is evaluated and assigned. With
  // nothing left the register is printed in the format evaluate remembers.
  if (!atend(c.cursor) && *c.cursor != '\\') {
    setreg(c, code, static_cast<std::uint32_t>(qexpr(c)));
    return;
  }
  qprint("%p = ", {name});
  printvalue(static_cast<std::int32_t>(getreg(c, code)), xformat_);
  qprint("\n");
}

void LowCore::printvalue(std::int32_t value, char format) {
  switch (format) {
    case 'o': qprint("0%ol", {value}); break;
    case 'd': qprint("%l", {value}); break;
    case 's': symbolic(value, xformat_); break;
    default: qprint("0x%hl", {value}); break;
  }
}

// The nearest symbol at or below the value, with the distance; else the fallback format.
void LowCore::symbolic(std::int32_t value, char fallback) {
  const SymbolRecord* sym = c.syms.nearsym(static_cast<std::uint32_t>(value));
  // printvalue sends format 's' here, so an 's' fallback must become 'h' or the two methods would
  // call each other without end when no symbol is found.
  if (!sym)
    printvalue(value, fallback == 's' ? 'h' : fallback);
  else if (sym->value == static_cast<std::uint32_t>(value))
    qprint("%p", {sym->name});
  else
    qprint("%p+%l", {sym->name, static_cast<std::uint32_t>(value) - sym->value});
}

// examine = "e" span
void LowCore::cmdexamine() {
  ++c.cursor;
  Span span = readspan(c, address_);
  if (span.countgiven) examinecount_ = static_cast<std::int32_t>(span.value);
  std::uint32_t count = span.value ? span.value : static_cast<std::uint32_t>(examinecount_);
  std::uint32_t end = span.countmode ? kSpaceEnd : std::min<std::uint32_t>(span.value, kSpaceEnd);
  // shown counts lines and not instructions, with source and label lines included. It is tested
  // only before each instruction, so a count of 1 at a labelled address still prints the label and
  // the instruction.
  std::uint32_t shown = 0;
  std::uint32_t at = address_;
  while (at < end && (!span.countmode || shown < count)) {
    auto address = static_cast<std::uint16_t>(at);
    c.services.pump();
    if (sourcedisplay_ && !c.quietlisting && host.debugrecordat)
      if (std::optional<SourceRecord> record = host.debugrecordat(address))
        shown += static_cast<std::uint32_t>(showsource(*record));
    if (const SymbolRecord* sym = c.syms.exactsym(address)) {
      qprint("    0x%+0nhl %np%p:\n", {4, address, 7, "", sym->name});
      ++shown;
    }
    const char* mark = "    ";
    if (!c.quietlisting) {
      if (address == c.regs.pc) {
        mark = "--> ";
      } else {
        // The mark must not leave a hit behind for the run loops.
        int savedhit = c.accesshit;
        std::uint16_t savedaddress = hitaddress_;
        c.accesshit = 0;
        // chkaccess is used here only to learn whether the address is marked, so accesshit and
        // hitaddress_ are saved before the call and restored after it.
        if (chkaccess(address, 3)) mark = "(B) ";
        c.accesshit = savedhit;
        hitaddress_ = savedaddress;
      }
    }
    std::string text;
    std::uint16_t length = doinstr(c, address, dodisasm, &text);
    // An illegal instruction is stepped over as one byte, so the listing goes on at the next
    // address.
    if (length == kIllegalInstr) length = 1;
    qprint("%p0x%+0nhl ", {mark, 4, address});
    for (int i = 0; i < 6; ++i) {
      if (i < length)
        qprint("%+02hi", {c.mem.peekbyte(static_cast<std::uint16_t>(address + i))});
      else
        qprint("  ");
    }
    qprint(" %p\n", {text});
    ++shown;
    at += length;
  }
  address_ = static_cast<std::uint16_t>(at);
}

// Shows the source lines of a record; returns the number of lines printed.
int LowCore::showsource(const SourceRecord& record) {
  qprint(" \n");
  // Counts the blank line printed above, so the total can be added directly to examine's line
  // count.
  int printed = 1;
  std::vector<std::pair<int, std::string>> shown;
  for (int line = record.line; line < record.endline; ++line) {
    std::string text;
    if (!sourceline(record.file, line, text)) break;
    qprint("%p:%i | %b", {record.file, line, text, static_cast<int>(text.size())});
    shown.emplace_back(line, std::move(text));
    ++printed;
  }
  shown_ = std::move(shown);
  shownfile_ = record.file;
  return printed;
}

// The text of a source line with its newline; false (after the message) when it is missing.
bool LowCore::sourceline(const std::string& file, int line, std::string& text) {
  if (file == shownfile_)
    for (const auto& [number, saved] : shown_)
      if (number == line) {
        text = saved;
        return true;
      }
  if (!srcfile_ || srcname_ != file || line < srcline_) {
    closesource();
    srcfile_ = host.opensrcfile ? host.opensrcfile(file) : nullptr;
    if (!srcfile_) {
      qprint("%+ np %p %p%i\n", {10, " ", file, msgtext(msgsourceline), line});
      return false;
    }
    srcname_ = file;
    srcline_ = 1;
  }
  char buffer[kLongLine];
  for (;;) {
    text.clear();
    std::size_t n;
    // A line longer than the buffer arrives in pieces, which are joined until the newline;
    // otherwise each piece would count as a line.
    while ((n = getl(srcfile_, buffer, sizeof buffer)) > 0) {
      text.append(buffer, n);
      if (text.back() == '\n') break;
    }
    // Nothing read means the file ended before the wanted line. Closing it makes the next request
    // start from a fresh open.
    if (text.empty()) {
      qprint("                  %p %p%i\n", {file, msgtext(msgsourceline), line});
      closesource();
      return false;
    }
    if (text.back() != '\n') text += '\n';
    if (srcline_++ == line) return true;
  }
}

void LowCore::closesource() {
  if (srcfile_) std::fclose(srcfile_);
  srcfile_ = nullptr;
  srcname_.clear();
  srcline_ = 0;
}

// evaluate = "x" ["D" | "H" | "O" | "d" | "h" | "o" | "s"] expr
void LowCore::cmdevaluate() {
  ++c.cursor;
  char format = xformat_;
  if (*c.cursor && std::strchr("DHOdhos", *c.cursor)) {
    format = *c.cursor++;
    // A capital letter sets the format for later commands too, even with no expression after it; a
    // small letter applies to this one only. So 's' is never remembered by this command.
    if (format >= 'A' && format <= 'Z') {
      format = static_cast<char>(format - 'A' + 'a');
      xformat_ = format;
    }
  }
  if (atend(c.cursor)) return;
  printvalue(qexpr(c), format);
  qprint("\n");
}

// assemble = "a" [address], then lines up to "."
void LowCore::cmdassemble() {
  ++c.cursor;
  if (!atend(c.cursor)) address_ = static_cast<std::uint16_t>(qexpr(c));
  for (;;) {
    std::string text;
    std::uint16_t length = doinstr(c, address_, dodisasm, &text);
    // The length is the step taken on an empty line, so it must be at least 1 or the same address
    // would be offered again.
    if (length == kIllegalInstr || length == 0) length = 1;
    if (fromconsole()) {
      if (const SymbolRecord* sym = c.syms.exactsym(address_))
        qprint("0x%+0nhl  %p:\n", {4, address_, sym->name});
      qprint("0x%+0nhl     %- np", {4, address_, 35, text});
    }
    std::optional<std::string> line = getcmdline(kLongLine);
    if (!line || *line == ".") return;
    if (line->empty()) {
      address_ = static_cast<std::uint16_t>(address_ + length);
      continue;
    }
    CursorSwap swap(c, line->c_str());
    // address_ advances by what asmline returns, so the next line is assembled directly behind
    // this one.
    address_ = static_cast<std::uint16_t>(address_ + asmline(c, address_));
  }
}

// kill = "k" { name [","] }
void LowCore::cmdkill() {
  ++c.cursor;
  while (nextitem()) {
    std::string name;
    if (readname(c, name, kNameSize) != name.size()) return;
    if (name.empty()) {
      c.errmsg(msgsyntax);
      return;
    }
    c.syms.delsym(name);
  }
}

// log = ">" [file]
void LowCore::cmdlog() {
  ++c.cursor;
  c.cursor = skipblanks(c.cursor);
  std::string name;
  if (*c.cursor && *c.cursor != ';' && readword(c, name, kNameSize) != name.size()) return;
  // The current log is closed before the new one is opened, so ">" alone just stops logging, and a
  // failed open leaves no log at all. An existing file is appended to.
  if (logfile_) std::fclose(logfile_);
  logfile_ = nullptr;
  if (name.empty()) return;
  logfile_ = std::fopen(name.c_str(), "a+");
  if (!logfile_) c.errmsg(msgredirect);
}

// print = '"' format '"' { expr [","] }
void LowCore::cmdprint() {
  std::string format;
  std::string_view text(c.cursor + 1);
  std::size_t i = 0;
  for (; i < text.size() && text[i] != '"'; ++i)
    format += text[i] == '\\' ? static_cast<char>(escchar(text, i)) : text[i];
  c.cursor += 1 + i + (i < text.size() ? 1 : 0);
  auto argument = [&]() -> std::int32_t {
    // A conversion without an expression left gets 0. Expressions are evaluated only as their
    // conversion is reached, after the text before it has been printed.
    if (!nextitem()) return 0;
    return qexpr(c);
  };
  for (std::size_t k = 0; k < format.size(); ++k) {
    // A '%' that ends the format has no letter to go with it and is printed as it stands.
    if (format[k] != '%' || k + 1 >= format.size()) {
      qprint("%ac", {format[k]});
      continue;
    }
    char letter = format[++k];
    switch (letter) {
      case '%': qprint("%%"); break;
      case 's': {
        auto address = static_cast<std::uint16_t>(argument());
        std::string bytes;
        // At most one whole address space, so a missing terminator cannot run for ever.
        for (std::uint32_t n = 0; n < kSpaceEnd; ++n) {
          std::uint8_t byte = c.mem.peekbyte(static_cast<std::uint16_t>(address + n));
          if (byte == 0) break;
          bytes += static_cast<char>(byte);
        }
        qprint("%b", {bytes, static_cast<int>(bytes.size())});
        break;
      }
      case 'b': {
        // Address and length are fetched in separate statements to fix their order; as arguments
        // of a single call they could be evaluated either way round.
        auto address = static_cast<std::uint16_t>(argument());
        auto length = static_cast<std::uint16_t>(argument());
        std::string bytes(length, '\0');
        c.mem.peekblock(reinterpret_cast<std::uint8_t*>(bytes.data()), address, length);
        qprint("%b", {bytes, static_cast<int>(bytes.size())});
        break;
      }
      case 'c': qprint("%ac", {argument()}); break;
      case 'd': qprint("%l", {argument()}); break;
      case 'h': qprint("0x%hl", {argument()}); break;
      case 'o': qprint("0%ol", {argument()}); break;
      case 'l': symbolic(argument(), 'h'); break;
      // An unknown letter is printed back with its '%' and uses up no expression.
      default: qprint("%%%ac", {letter}); break;
    }
  }
}

// source = "p"
void LowCore::cmdsource() {
  ++c.cursor;
  bool available = host.hasdebug && host.hasdebug();
  // The command toggles the display, but without debug data it forces it off whatever the earlier
  // state.
  sourcedisplay_ = available && !sourcedisplay_;
  std::string text = msgtext(msgsourcedisplay);
  std::size_t slash = text.find('/');
  std::string_view words(text);
  words.remove_prefix(slash == std::string::npos ? words.size() : slash + 1);
  // The message is split at slashes: the part before the first is the lead, and the words after it
  // are numbered from 0 for on, off and unavailable. With display just turned off pick is 1, so
  // one word is skipped. Missing words give an empty text.
  int pick = !available ? 2 : sourcedisplay_ ? 0 : 1;
  for (int k = 0; k < pick; ++k) {
    std::size_t next = words.find('/');
    words.remove_prefix(next == std::string_view::npos ? words.size() : next + 1);
  }
  std::string_view word = words.substr(0, words.find('/'));
  qprint("%p%b\n", {text.substr(0, slash), word.data(), static_cast<int>(word.size())});
}

}  // namespace kiv
