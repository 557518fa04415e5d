// Recursive-descent parser of core expressions, lowest precedence first.
#include "kiv/base/qexpr.h"

#include <cstring>

#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/base/registers.h"

namespace kiv {
namespace {

bool isletter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool isdigitchar(char ch) { return ch >= '0' && ch <= '9'; }
// Since '.' and '$' count as name characters, a name runs straight through them: "a.b$1" is one
// name. A digit is accepted here too, but primary sends a leading digit to the number branch
// before any name is read.
bool isnamechar(char ch) {
  return isletter(ch) || isdigitchar(ch) || ch == '_' || ch == '.' || ch == '$' || ch == '~';
}

// Lengths of names read by the expression parser.
constexpr std::size_t kNameSize = 64;
// Longest line read for '?'.
constexpr std::size_t kMaxInput = 80;

// Sums, products, negations and left shifts are done in unsigned arithmetic, where overflow is
// defined, and brought back here: 0x7FFFFFFF + 1 becomes -2147483648.
std::int32_t wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Moves the cursor itself past blanks, so afterwards c.cursor[1] is the character right behind the
// returned one. The tests for two-character operators depend on that.
char peek(Core& c) {
  c.cursor = skipblanks(c.cursor);
  return *c.cursor;
}

// Declared ahead because the bracketed forms below restart at the lowest precedence.
std::int32_t logical(Core& c);

// "?": a line read from the user, evaluated (0 when not executing).
std::int32_t askedvalue(Core& c) {
  ++c.cursor;
  // The '?' is already consumed, so a pass that does not execute moves over it without prompting.
  if (!c.executing) return 0;
  std::optional<std::string> line;
  do {
    line = c.services.getcmdline("?> ");
  } while (line && line->empty());
  if (!line) return 0;
  if (line->size() > kMaxInput) line->resize(kMaxInput);
  // The typed line is parsed by the same routines by pointing the cursor into it. The old cursor
  // must be back before `line` goes out of scope. Anything typed after the first expression is
  // ignored.
  const char* saved = c.cursor;
  c.cursor = line->c_str();
  std::int32_t v = logical(c);
  c.cursor = saved;
  return v;
}

// "@" [file] [":"] line ["." column]: the address of a source line.
std::int32_t sourceaddress(Core& c) {
  ++c.cursor;
  std::string file;
  if (!isdigitchar(*c.cursor)) {
    while (*c.cursor && *c.cursor != ':' && *c.cursor != ' ' && *c.cursor != '\t')
      file += *c.cursor++;
  }
  if (*c.cursor == ':') ++c.cursor;
  if (file.empty()) {
    std::optional<std::string> current = c.services.sourcefileat(c.regs.pc);
    if (!current) return c.errmsg(msgnosourceline);
    file = *current;
  }
  if (!isdigitchar(*c.cursor)) return c.errmsg(msgsyntax);
  int line = readdec(c), column = 0;
  // The dot is taken only with a digit behind it; otherwise it stays for the caller and the column
  // is 0.
  if (*c.cursor == '.' && isdigitchar(c.cursor[1])) {
    ++c.cursor;
    column = readdec(c);
  }
  std::optional<std::uint32_t> address = c.services.sourceaddress(file, line, column);
  if (!address) return c.errmsg(msgnosourceline);
  return wrap(*address);
}

// "[" expr "]" ["." size]: a byte, word or long read from target memory.
std::int32_t memoryvalue(Core& c) {
  ++c.cursor;
  // The cast keeps the low 16 bits, so an address of -1 reads at 0xFFFF.
  auto address = static_cast<std::uint16_t>(logical(c));
  if (peek(c) == ']')
    ++c.cursor;
  else
    c.errmsg(msgsyntax);
  char size = 'b';
  // The suffix must follow the bracket directly, as blanks are not skipped here. Without one a
  // byte is read.
  if (*c.cursor == '.') {
    size = c.cursor[1];
    // With nothing behind the dot only the dot is passed, which keeps the cursor on the
    // terminating NUL. The size is then NUL and is reported as bad.
    if (size) c.cursor += 2; else ++c.cursor;
  }
  switch (size) {
    case 'b': return c.mem.peekbyte(address);
    case 'w': return c.mem.peekword(address);
    case 'l': return wrap(c.mem.peeklong(address));
    default: c.errmsg(msgbadsize); return 0;
  }
}

// "\" digit | "\(" expr ")": an argument of the user function being run; \0 their count.
std::int32_t argumentvalue(Core& c) {
  ++c.cursor;
  std::int32_t n = 0;
  // Only one digit is taken, so argument 12 has to be written \(12).
  if (isdigitchar(*c.cursor)) {
    n = *c.cursor++ - '0';
  } else if (*c.cursor == '(') {
    ++c.cursor;
    n = logical(c);
    if (peek(c) == ')') {
      ++c.cursor;
    } else {
      c.errmsg(msgbadargument);
      return 0;
    }
  } else {
    c.errmsg(msgbadargument);
    return 0;
  }
  auto count = static_cast<std::int32_t>(c.funcargs.size());
  if (n == 0) return c.infunction ? count : 0;
  if (!c.infunction || n < 0 || n > count) {
    // Outside execution a bad argument number quietly gives 0, so a function body can be parsed
    // without its arguments.
    if (c.executing) c.errmsg(msgbadargument);
    return 0;
  }
  return c.funcargs[static_cast<std::size_t>(n - 1)];
}

// primary = "!" primary | "~" primary | "(" expr ")" | quote chars quote | "?"
//         | "@" [file] [":"] line ["." column] | "[" expr "]" ["." size]
//         | "\" digit | "\(" expr ")" | number | "$" name | name
std::int32_t primary(Core& c) {
  // The unary operators call primary again and so bind tighter than any binary one: !a==b means
  // (!a)==b.
  char ch = peek(c);
  if (ch == '!') {
    ++c.cursor;
    return primary(c) == 0 ? 1 : 0;
  }
  if (ch == '~') {
    ++c.cursor;
    return ~primary(c);
  }
  if (ch == '(') {
    ++c.cursor;
    std::int32_t v = logical(c);
    if (peek(c) == ')')
      ++c.cursor;
    else
      c.errmsg(msgsyntax);
    return v;
  }
  if (ch == '\'' || ch == '"') {
    std::uint32_t v = 0;
    // Each character shifts the earlier ones up a byte, so 'AB' is 0x4142, and of more than four
    // only the last four remain. Characters are added as signed values, so one of 0x80 or above
    // lowers the bytes before it.
    for (++c.cursor; *c.cursor && *c.cursor != ch; ++c.cursor)
      v = (v << 8) + static_cast<std::uint32_t>(static_cast<signed char>(*c.cursor));
    if (*c.cursor == ch) ++c.cursor;
    return wrap(v);
  }
  if (ch == '?') return askedvalue(c);
  if (ch == '@') return sourceaddress(c);
  if (ch == '[') return memoryvalue(c);
  if (ch == '\\') return argumentvalue(c);
  if (isdigitchar(ch)) {
    std::int32_t v = 0;
    c.cursor += buftol(std::string_view(c.cursor), v, 1);
    return v;
  }
  if (ch == '$') {
    ++c.cursor;
    std::string name;
    readname(c, name, kNameSize);
    return wrap(getreg(c, regcode(name)));
  }
  if (isletter(ch) || ch == '_' || ch == '.') {
    std::string name;
    readname(c, name, kNameSize);
    if (const SymbolRecord* sym = c.syms.rensym(name)) return wrap(sym->value);
    // The order matters: a quiet listing gets -1 without a message even while executing. When
    // neither flag is set, an unknown name is 0.
    if (c.quietlisting) return -1;
    if (c.executing) return c.errmsg(msgsymnotfound);
    return 0;
  }
  // Nothing is consumed here, so an empty expression is 0 and the unexpected character is left for
  // the caller to judge.
  return 0;
}

// term = primary { ("*" | "/" | "%" | "&" | "<<" | ">>") primary }
std::int32_t term(Core& c) {
  std::int32_t v = primary(c);
  for (;;) {
    char ch = peek(c);
    const char* p = c.cursor;
    if (ch == '*' || ch == '/' || ch == '%') {
      ++c.cursor;
      std::int32_t r = primary(c);
      if (ch == '*') {
        v = wrap(static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(r));
      } else if (r == 0) {
        // The left operand stays as the result: 7/0 prints the message and goes on with 7.
        c.errmsg(msgzerodivide);
      } else if (r == -1) {
        // Dividing the lowest 32-bit value by -1 would overflow, so the quotient is a wrapping
        // negation and the remainder is 0.
        v = ch == '/' ? wrap(0u - static_cast<std::uint32_t>(v)) : 0;
      } else {
        v = ch == '/' ? v / r : v % r;
      }
    } else if (ch == '&' && p[1] != '&') {
      ++c.cursor;
      v &= primary(c);
    } else if ((ch == '<' && p[1] == '<') || (ch == '>' && p[1] == '>')) {
      c.cursor += 2;
      // The mask keeps the count within 0 to 31, as a wider shift is undefined; a count of 33
      // shifts by 1.
      int count = primary(c) & 31;
      v = ch == '<' ? wrap(static_cast<std::uint32_t>(v) << count) : v >> count;
    } else {
      return v;
    }
  }
}

// sum = ["+" | "-"] term { ("+" | "-" | "^" | "|") term }
std::int32_t sum(Core& c) {
  // A leading sign covers the whole first term: -7/2 is -(7/2), which is -3.
  char ch = peek(c);
  std::int32_t v;
  if (ch == '-' || ch == '+') {
    ++c.cursor;
    v = term(c);
    if (ch == '-') v = wrap(0u - static_cast<std::uint32_t>(v));
  } else {
    v = term(c);
  }
  for (;;) {
    ch = peek(c);
    // A doubled '|' belongs to logical and must stay unread.
    if (ch == '|' && c.cursor[1] == '|') return v;
    if (ch != '+' && ch != '-' && ch != '^' && ch != '|') return v;
    ++c.cursor;
    auto r = static_cast<std::uint32_t>(term(c));
    auto u = static_cast<std::uint32_t>(v);
    // The four operators share one level and run left to right: 1|1+1 is (1|1)+1, which is 2.
    v = wrap(ch == '+' ? u + r : ch == '-' ? u - r : ch == '^' ? u ^ r : u | r);
  }
}

// comparison = sum { ("==" | "!=" | "<" | ">" | "<=" | ">=") sum }
std::int32_t comparison(Core& c) {
  // Results are 0 or 1 and feed the next comparison: 3>2>1 becomes 1>1, which is 0.
  std::int32_t v = sum(c);
  for (;;) {
    char ch = peek(c);
    char next = ch ? c.cursor[1] : '\0';
    std::string_view op;
    if ((ch == '=' || ch == '!') && next == '=') op = std::string_view(c.cursor, 2);
    else if ((ch == '<' || ch == '>') && next == '=') op = std::string_view(c.cursor, 2);
    else if (ch == '<' || ch == '>') op = std::string_view(c.cursor, 1);
    else return v;
    c.cursor += op.size();
    std::int32_t r = sum(c);
    if (op == "==") v = v == r;
    else if (op == "!=") v = v != r;
    else if (op == "<") v = v < r;
    else if (op == ">") v = v > r;
    else if (op == "<=") v = v <= r;
    else v = v >= r;
  }
}

// logical = comparison { ("&&" | "||") comparison }
std::int32_t logical(Core& c) {
  // Both operators have the same precedence, unlike in C: 1||0&&0 is (1||0)&&0, which is 0.
  std::int32_t v = comparison(c);
  for (;;) {
    char ch = peek(c);
    if (!((ch == '&' || ch == '|') && c.cursor[1] == ch)) return v;
    c.cursor += 2;
    // The right side is evaluated even when the left decides the result, because the cursor has to
    // get past it. Its prompts and messages therefore appear too.
    std::int32_t r = comparison(c);
    v = ch == '&' ? (v != 0 && r != 0) : (v != 0 || r != 0);
  }
}

}  // namespace

std::int32_t qexpr(Core& c) { return logical(c); }

const char* skipblanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

std::uint16_t readdec(Core& c) {
  std::uint16_t v = 0;
  // Each step is cut to 16 bits, so 70000 reads as 4464.
  for (; isdigitchar(*c.cursor); ++c.cursor) v = static_cast<std::uint16_t>(v * 10 + (*c.cursor - '0'));
  return v;
}

std::size_t readname(Core& c, std::string& name, std::size_t size) {
  name.clear();
  while (isnamechar(*c.cursor)) name += *c.cursor++;
  // One place is kept back, so a size of 64 allows 63 characters. The cursor is already past the
  // whole name, and the text is cut to fit.
  if (name.size() + 1 > size) {
    name.resize(size > 0 ? size - 1 : 0);
    return static_cast<std::size_t>(c.errmsg(msgnametoolong));
  }
  return name.size();
}

std::size_t readword(Core& c, std::string& word, std::size_t size) {
  // Operators and brackets are taken into the word as well, and so is a tab.
  word.clear();
  while (*c.cursor && *c.cursor != ' ' && *c.cursor != ';') word += *c.cursor++;
  if (word.size() + 1 > size) {
    word.resize(size > 0 ? size - 1 : 0);
    return static_cast<std::size_t>(c.errmsg(msgnametoolong));
  }
  return word.size();
}

bool atend(const char* p) {
  p = skipblanks(p);
  // Works on its own copy of the pointer, so the cursor does not move.
  return *p == '\0' || *p == ';' || *p == ',' || *p == '}';
}

bool isoneof(Core& c, const char* set) {
  c.cursor = skipblanks(c.cursor);
  // strchr also finds the NUL that ends the set, so without the first test the end of the text
  // would count as a member.
  return *c.cursor != '\0' && std::strchr(set, *c.cursor) != nullptr;
}

}  // namespace kiv
