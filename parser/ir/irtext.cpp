// The intermediate file as text, for tests: one record a line, its name and then its fields in
// schema order; a SymbolName is [label] or [label class "text"], a type {name [s=space] extra},
// a tree (name type operands...) in prefix order. `assemble` reads the same text back, so a
// test can write a file by hand and the code generator's tests can start from a dump.
#include <cstdio>
#include <cstdlib>
#include <cctype>

#include "parser/ir/irformat.h"

namespace ir {

namespace {

// The digit count is a minimum padded with zeros, so hex(7, 4) gives 0x0007 and a larger value
// keeps all its digits. The 0x prefix is what lets Lexer::number, which detects the base, read it
// back.
std::string hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*x", digits, v);
  return buf;
}

// Quotes and backslashes get a backslash, and every byte outside printable ASCII becomes \x with
// exactly two hex digits. A newline in a text is therefore written \x0a and cannot split a record
// over two lines.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // Without the unsigned cast a byte such as 0xE9 could be negative as a plain char and print
    // with sign-extended digits, more than the two that str() reads back.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') out += '\\', out += c;
    else if (u < 0x20 || u >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else out += c;
  }
  return out + '"';
}

// A bare label prints as [5], a name with text as [5 0x01 "x"]. An empty text still prints its
// quotes, so hastext survives the round trip.
std::string nametext(const SymbolName& n) {
  std::string s = "[" + std::to_string(n.label);
  if (n.hastext) s += " " + hex(n.cls, 2) + " " + quoted(n.text);
  return s + "]";
}

std::string typetext(const TypeDesc& t) {
  const TypeRow* row = typerow(t.code);
  std::string s = "{" + std::string(row ? row->name : "?");
  if (t.hasspace) s += " s=" + hex(t.space, 4);
  if (row && row->extra == 'p') s += " " + hex(t.pointerspace, 4);
  if (row && row->extra == 'b') s += " " + std::to_string(t.bitoffset) + " " + std::to_string(t.width);
  if (row && row->extra == 'l') s += " " + std::to_string(t.size);
  return s + "}";
}

std::string treetext(const Node& n) {
  std::string s = "(" + std::string(exprrow(n.code)->name) + " " + typetext(n.type);
  if (n.code == kXLeaf)
    return s + " " + nametext(n.name) + " " + std::to_string(n.value) + " " + std::to_string(n.cls) + " " +
           std::to_string(n.memory) + ")";
  for (std::size_t i = 0; i < n.operands.size(); ++i) {
    s += " " + treetext(n.operands[i]);
    // The text of the two asm operators stands right after the first operand, before any further
    // one, because tree() reads it at that point.
    if (i == 0 && (n.code == kXAsm || n.code == kXAsmArgs)) s += " " + quoted(n.text);
  }
  return s + ")";
}

std::string fieldtext(const Field& f) {
  switch (f.kind) {
    case 'b': case 'c': case 'L': case 'n': case 'l': return std::to_string(f.number);
    case 'w': return hex(static_cast<unsigned>(f.number), 4);
    case 'd': {
      char buf[40];
      // Seventeen significant digits are enough for a double to read back to the same value.
      std::snprintf(buf, sizeof buf, "%.17g", f.real);
      return buf;
    }
    case 's': case 'S': return quoted(f.text);
    case 'N': return nametext(f.name);
    case 't': return typetext(f.type);
    case 'x': return treetext(f.tree);
    case 'D': {
      // A dense table stores only its first value, the others following by one: cases 5 and 6 with
      // labels 11 and 13 print as 2 5 11 13. An empty table prints 0 0, since the reader expects
      // both numbers in any case.
      std::string s = std::to_string(f.cases.size()) + " " + std::to_string(f.cases.empty() ? 0 : f.cases[0].first);
      for (const auto& c : f.cases) s += " " + std::to_string(c.second);
      return s;
    }
    case 'R': {
      // Here the values need not be consecutive, so each label is preceded by its own value: 2 1
      // 11 9 13 means 1 goes to 11 and 9 to 13.
      std::string s = std::to_string(f.cases.size());
      for (const auto& c : f.cases) s += " " + std::to_string(c.first) + " " + std::to_string(c.second);
      return s;
    }
  }
  return "?";
}

// ---- the text reader -----------------------------------------------------------------------

struct Lexer {
  std::string_view line;
  std::size_t pos = 0;
  std::string error;

  // The first error wins, so a caller that fails because an inner call failed does not hide the
  // cause. It returns false so that it can end a condition or a return.
  bool fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }
  void blanks() {
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
  }
  // Besides testing, this leaves pos on the next character that is not blank; assemble relies on
  // that when it looks for '#'.
  bool atend() {
    blanks();
    return pos >= line.size();
  }
  bool punct(char c) {
    blanks();
    if (pos < line.size() && line[pos] == c) return ++pos, true;
    return false;
  }
  bool expect(char c) { return punct(c) || fail(std::string("'") + c + "' expected"); }
  // Stops at a blank, bracket or quote and may return an empty string, which number() reports as a
  // missing number. An equals sign does not stop it, so type() has to strip s= itself.
  std::string word() {
    blanks();
    std::size_t start = pos;
    while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos])) &&
           std::string_view("[]{}()\"").find(line[pos]) == std::string_view::npos)
      ++pos;
    return std::string(line.substr(start, pos - start));
  }
  // Base 0 takes decimal, 0x hex and, with a leading zero, octal: 010 is 8. The whole word must be
  // used up, and v is left unchanged on failure.
  bool number(std::int64_t& v, std::int64_t lo, std::int64_t hi) {
    std::string w = word();
    if (w.empty()) return fail("number expected");
    char* end = nullptr;
    long long n = std::strtoll(w.c_str(), &end, 0);
    if (*end || n < lo || n > hi) return fail("bad number '" + w + "'");
    v = n;
    return true;
  }
  template <class T>
  bool num(T& v, std::int64_t lo, std::int64_t hi) {
    std::int64_t n;
    if (!number(n, lo, hi)) return false;
    v = static_cast<T>(n);
    return true;
  }
  // A backslash makes the next character stand for itself, except x, which takes two hex digits;
  // \n therefore gives the letter n, not a newline.
  bool str(std::string& s) {
    if (!expect('"')) return false;
    s.clear();
    while (pos < line.size() && line[pos] != '"') {
      char c = line[pos++];
      if (c == '\\' && pos < line.size()) {
        c = line[pos++];
        if (c == 'x' && pos + 2 <= line.size()) {
          c = static_cast<char>(std::strtol(std::string(line.substr(pos, 2)).c_str(), nullptr, 16));
          pos += 2;
        }
      }
      s += c;
    }
    return expect('"');
  }
  bool name(SymbolName& n) {
    if (!expect('[') || !num(n.label, 0, 0xFFFF)) return false;
    // The closing bracket right after the label marks the short form; punct consumes it only if it
    // is there, so otherwise the class and text follow.
    n.hastext = !punct(']');
    if (!n.hastext) return true;
    return num(n.cls, 0, 0xFF) && str(n.text) && expect(']');
  }
  bool type(TypeDesc& t) {
    if (!expect('{')) return false;
    std::string w = word();
    const TypeRow* row = nullptr;
    for (const auto& r : kTypeRows)
      if (r.name == w) row = &r;
    if (!row) return fail("unknown type '" + w + "'");
    t.code = row->code;
    // The prefix test below looks at the raw position, so blanks before s= must be skipped first.
    blanks();
    if (line.substr(pos).starts_with("s=")) {
      pos += 2;
      t.hasspace = true;
      if (!num(t.space, 0, 0xFFFF)) return false;
    }
    if (row->extra == 'p' && !num(t.pointerspace, 0, 0xFFFF)) return false;
    if (row->extra == 'b' && !(num(t.bitoffset, 0, 255) && num(t.width, 0, 255))) return false;
    if (row->extra == 'l' && !num(t.size, INT32_MIN, INT32_MAX)) return false;
    return expect('}');
  }
  bool tree(Node& n, int depth) {
    // The depth limit bounds the recursion for hand-written input; the root counts as depth 0.
    if (depth > kMaxTreeDepth) return fail("expression too deep");
    if (!expect('(')) return false;
    std::string w = word();
    const ExprRow* row = nullptr;
    for (const auto& r : kExprRows)
      if (r.name == w) row = &r;
    if (!row) return fail("unknown operator '" + w + "'");
    n.code = row->code;
    if (!type(n.type)) return false;
    if (n.code == kXLeaf)
      return name(n.name) && num(n.value, INT32_MIN, UINT32_MAX) && num(n.cls, 0, 255) && num(n.memory, 0, 255) &&
             expect(')');
    // Every operator but a leaf has a first operand. The reference from emplace_back stays valid
    // during the call, because the recursion grows only the child's own operand list.
    if (!tree(n.operands.emplace_back(), depth + 1)) return false;
    if ((n.code == kXAsm || n.code == kXAsmArgs) && !str(n.text)) return false;
    if (n.code == kXCond && !tree(n.operands.emplace_back(), depth + 1)) return false;
    // The operator code itself carries the bit that asks for a right operand, so a conditional
    // with that bit set reads three operands.
    if ((n.code & kXHasRight) && !tree(n.operands.emplace_back(), depth + 1)) return false;
    return expect(')');
  }
  bool field(char kind, Field& f) {
    f.kind = kind;
    switch (kind) {
      // The ranges accept both signed and unsigned spellings of a width, so -1 and 255 are each a
      // valid byte.
      case 'b': return number(f.number, -128, 255);
      case 'w': case 'c': case 'L': case 'n': return number(f.number, -32768, 0xFFFF);
      case 'l': return number(f.number, INT32_MIN, UINT32_MAX);
      case 'd': {
        std::string w = word();
        char* end = nullptr;
        f.real = std::strtod(w.c_str(), &end);
        return (!w.empty() && !*end) || fail("bad double '" + w + "'");
      }
      case 's': case 'S': return str(f.text);
      case 'N': return name(f.name);
      case 't': return type(f.type);
      case 'x': return tree(f.tree, 0);
      case 'D': {
        std::int64_t count, first;
        if (!number(count, 0, 0xFFFF) || !number(first, INT32_MIN, UINT32_MAX)) return false;
        for (std::int64_t i = 0; i < count; ++i) {
          std::int64_t label;
          if (!number(label, 0, 0xFFFF)) return false;
          // Values above INT32_MAX wrap to negative ones: a first value of 0xFFFFFFFF is stored as
          // -1, and the next case is 0.
          f.cases.emplace_back(static_cast<std::int32_t>(first + i), static_cast<std::uint16_t>(label));
        }
        return true;
      }
      case 'R': {
        std::int64_t count;
        if (!number(count, 0, 0xFFFF)) return false;
        for (std::int64_t i = 0; i < count; ++i) {
          std::int64_t value, label;
          if (!number(value, INT32_MIN, UINT32_MAX) || !number(label, 0, 0xFFFF)) return false;
          f.cases.emplace_back(static_cast<std::int32_t>(value), static_cast<std::uint16_t>(label));
        }
        return true;
      }
    }
    return fail("bad schema letter");
  }
};

}  // namespace

bool dump(std::string_view bytes, std::string& text, std::string& error) {
  File file;
  // On failure text is left as it was and error holds the decoder's message.
  if (!decode(bytes, file, error)) return false;
  const Header& h = file.header;
  text = "header " + std::to_string(h.target) + " " + hex(h.options, 2) + " " + hex(h.version, 2) + " " +
         std::to_string(h.configuration);
  for (const auto& s : h.strings) text += " " + quoted(s);
  text += "\n";
  for (const Record& r : file.records) {
    text += recordrow(r.code)->name;
    for (const Field& f : r.fields) text += " " + fieldtext(f);
    text += "\n";
  }
  return true;
}

// Everything is encoded into a local buffer, and bytes is replaced only once all lines have
// succeeded. Blank lines and lines starting with # are skipped but still counted, so error
// messages match the line in the text.
bool assemble(std::string_view text, std::string& bytes, std::string& error) {
  Encoder out;
  bool sawheader = false;
  int lineno = 0;
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    Lexer lx{text.substr(0, eol), 0, {}};
    // A last line without a newline takes the whole remainder, which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++lineno;
    if (lx.atend() || lx.line[lx.pos] == '#') continue;
    auto bad = [&](const std::string& what) {
      error = "line " + std::to_string(lineno) + ": " + what;
      return false;
    };
    std::string w = lx.word();
    if (!sawheader) {
      if (w != "header") return bad("the first line must be the header");
      std::uint8_t target, options, version, config;
      if (!lx.num(target, 0, 255) || !lx.num(options, 0, 255) || !lx.num(version, 0, 255) || !lx.num(config, 0, 255))
        return bad(lx.error);
      out.byte(kMagic);
      out.byte(target);
      out.byte(options);
      out.byte(version);
      out.byte(config);
      while (!lx.atend()) {
        std::string s;
        if (!lx.str(s)) return bad(lx.error);
        if (s.empty() || !out.string(s)) return bad("bad header string");
      }
      // The zero ends the string list, which is why an empty header string is refused above.
      out.byte(0);
      sawheader = true;
      continue;
    }
    const RecordRow* row = recordrow(w);
    if (!row) return bad("unknown record '" + w + "'");
    Record rec;
    rec.code = row->code;
    // The schema letters drive the parse, one field a letter in order; a missing value fails in
    // field(), a surplus one in the atend() test after the loop.
    for (char kind : row->fields)
      if (!lx.field(kind, rec.fields.emplace_back())) return bad(lx.error);
    if (!lx.atend()) return bad("text after the record");
    if (!encode(rec, out)) return bad("a text is too long for its length byte");
  }
  if (!sawheader) {
    error = "no header";
    return false;
  }
  bytes = std::move(out.bytes);
  return true;
}

}  // namespace ir
