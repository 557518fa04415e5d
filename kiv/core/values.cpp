// Typed values in the command output: the answer of `eval`, `updat` and `mess`.
//
// A value prints through a display-format letter (b c C d h o s S u x) or, without one, an
// automatic format chosen from its type and the integer display mode. Strings are read from
// target memory within a bound; structures and arrays print inline, member by member. All
// text goes through the formatter's conversions, so the letters mean here what they mean in
// every other number the debugger prints.
#include <cstring>
#include <utility>

#include "kiv/base/dataconv.h"
#include "kiv/base/floattext.h"
#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

namespace {

// Automatic formats by code: decimal, octal, hexadecimal and binary columns; codes with
// one column print decimal in every mode.
struct IntFormatRow {
  std::uint8_t codes[3];
  const char* formats[4];
};
constexpr IntFormatRow intformats[] = {
    {{9, 8, 0}, {"%c", "0%oc", "0x%hc", "0b%zc"}},
    {{16, 24, 0}, {"%s", "0%os", "0x%hs", "0b%zs"}},
    {{32, 0, 0}, {"%l", "0%ol", "0x%hl", "0b%zl"}},
    {{10, 0, 0}, {"%uc", "0%oc", "0x%hc", "0b%zc"}},
    {{17, 26, 0}, {"%us", "0%os", "0x%hs", "0b%zs"}},
    {{33, 0, 0}, {"%ul", "0%ol", "0x%hl", "0b%zl"}},
    {{1, 25, 18}, {"%s", nullptr, nullptr, nullptr}},
    {{74, 76, 77}, {"%s", nullptr, nullptr, nullptr}},
    {{11, 75, 0}, {"%c", nullptr, nullptr, nullptr}},
    {{34, 78, 0}, {"%l", nullptr, nullptr, nullptr}},
    {{40, 41, 42}, {"%d", nullptr, nullptr, nullptr}},
    {{44, 0, 0}, {"%1.5f", nullptr, nullptr, nullptr}},
    {{45, 0, 0}, {"%1.9f", nullptr, nullptr, nullptr}},
};

enum class Width { byte, word, longword, other };

Width widthof(std::uint32_t code) {
  using namespace debuginfo;
  if (code >= kTcSignedChar && code <= kTcCharField) return Width::byte;
  if ((code >= kTcShort && code <= kTcShortField) || (code >= kTcInt && code <= kTcUInt)) return Width::word;
  if (code >= kTcLong && code <= kTcLongField) return Width::longword;
  return Width::other;
}

// Longest target string read for 's' and 'S'.
constexpr std::size_t maxstringtext = 1280;

}  // namespace

std::string Values::intformat(std::uint32_t code) const {
  for (const IntFormatRow& r : intformats)
    for (std::uint8_t c : r.codes)
      if (c != 0 && c == code) {
        int column = intmode == 1 ? 1 : intmode == 2 ? 2 : intmode == 4 ? 3 : 0;
        return r.formats[column] ? r.formats[column] : r.formats[0];
      }
  return {};
}

// The automatic format of a pointer by its kind: from its derivation word while its space word
// is 0, else from the space word's far bit.
std::string Values::ptrformat(const VarRecord& r) {
  std::uint32_t kind = r.space != 0 ? ((r.space & 0x40) ? 0x3000u : 0u) : (r.derivs.empty() ? 0u : r.derivs[0] & 0x3000u);
  return kind == 0x1000 ? "0x%hc" : kind == 0x3000 ? "0x%hl" : "0x%hs";
}

// The Default Int Format menu: 460 decimal, 461 octal, 462 hexadecimal, 463 binary; other
// commands leave the mode.
int Values::setintformat(int command) {
  static constexpr int modes[] = {0, 1, 2, 4};
  if (command >= 460 && command <= 463) intmode = modes[command - 460];
  return command;
}

std::string Values::escapechar(std::uint8_t ch) {
  // The control characters with a letter escape: the character and its letter.
  static constexpr std::pair<std::uint8_t, char> letters[] = {
      {7, 'a'},
      {8, 'b'},
      {12, 'f'},
      {10, 'n'},
      {13, 'r'},
      {9, 't'},
      {11, 'v'},
  };
  if (ch >= 32 && ch <= 126) return std::string(1, static_cast<char>(ch));
  for (const auto& [code, letter] : letters)
    if (code == ch) return std::string("\\") + letter;
  return fmtstring("\\%oc", {ch});
}

std::string Values::floattext(double x) {
  std::string t = fmtstring("%.10d", {x});
  std::size_t e = t.find_first_of("eE");
  if (e == std::string::npos || t.size() > 20) return t;
  bool negative = t[0] == '-';
  std::string mantissa = t.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  std::string exponent = t.substr(e);
  int exp = std::atoi(exponent.c_str() + 1);
  if (!mantissa.empty()) mantissa.pop_back();
  while (mantissa.size() > 3 && mantissa.back() == '0') mantissa.pop_back();
  std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);
  std::string sign = negative ? "-" : "";
  if (exp < 0 && exp > -5) {
    if (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return sign + "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
  }
  if (exp >= 0 && exp < 7) {
    std::string whole = digits;
    std::size_t point = static_cast<std::size_t>(exp) + 1;
    if (whole.size() < point + 1) whole.append(point + 1 - whole.size(), '0');
    std::string text = whole.substr(0, point) + "." + whole.substr(point);
    while (text.size() > point + 2 && text.back() == '0') text.pop_back();
    return sign + text;
  }
  return sign + mantissa + exponent;
}

std::string Values::targetstring(std::uint32_t address, bool quoted) {
  std::string text;
  bool ended = false;
  for (std::uint32_t a = address; text.size() < maxstringtext; ++a) {
    std::uint8_t ch = d.core.mem.peekbyte(static_cast<std::uint16_t>(a));
    if (ch == 0) {
      ended = true;
      break;
    }
    std::string piece = quoted ? escapechar(ch) : std::string(1, static_cast<char>(ch));
    if (text.size() + piece.size() > maxstringtext) break;
    text += piece;
  }
  if (quoted && !ended && text.size() > 3) text.replace(text.size() - 3, 3, "...");
  return quoted ? "\"" + text + "\"" : text;
}

void Values::putvalue(const ExprResult& r, char letter) {
  std::uint32_t code = r.type & 0xFF;
  std::uint32_t top = debuginfo::topderivation(r.type);
  auto value = static_cast<std::uint32_t>(r.data.integer);
  if (letter == 'C') {
    d.putstrings({"'", escapechar(static_cast<std::uint8_t>(value)), "'"});
    return;
  }
  if (letter == 'c') {
    d.putformat("%ac", {value});
    return;
  }
  if ((letter == 's' || letter == 'S') && D::isstringtype(r.type)) {
    if (top == debuginfo::kDvPointer && value == 0) {
      d.putstrings({"NULL"});
      return;
    }
    d.putstrings({targetstring(top == debuginfo::kDvArray ? r.value : value, letter == 'S')});
    return;
  }
  if (towindow(r, letter)) return;
  bool aggregate = top == debuginfo::kDvNone && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion);
  if (aggregate) {
    bool first = true;
    if (r.members)
      for (const VarRecord& m : r.members->members) {
        d.putstrings({first ? "{" : ", ", m.name, "="});
        first = false;
        ExprResult member;
        static_cast<VarRecord&>(member) = m;
        member.value = (r.value + m.value) & 0xFFFF;
        member.kind = 1;
        if (++depth <= maxdepth) {
          d.loadresult(member);
          putvalue(member, letter);
        }
        --depth;
      }
    d.putstrings({first ? "{}" : "}"});
    return;
  }
  std::string format;
  Width w = top == debuginfo::kDvNone ? widthof(code) : Width::other;
  switch (letter) {
    case 'b': format = w == Width::byte ? "0b%+08z" : w == Width::word ? "0b%+016z" : w == Width::longword ? "0b%+032z" : "0b%z"; break;
    case 'd': format = "%l"; break;
    case 'h': format = w == Width::byte ? "%+02h" : w == Width::word ? "%+04h" : w == Width::longword ? "%+08hL" : "%hl"; break;
    case 'o': format = "0%ol"; break;
    case 'u': format = "%ul"; break;
    case 'x': format = w == Width::byte ? "0x%+02h" : w == Width::word ? "0x%+04h" : w == Width::longword ? "0x%+08hL" : "0x%hl"; break;
    default: break;
  }
  if (format.empty()) {
    if (top == debuginfo::kDvPointer) {
      if (debuginfo::topderivation(debuginfo::derivedfrom(r.type)) == debuginfo::kDvFunction) {
        DebugRecord* f = value < d.recordat.size() ? d.funcrecat(value) : nullptr;
        if (f && f->kind == debuginfo::kFuncStart && f->loc == value) {
          d.putstrings({"(", f->funcname, ")"});
          return;
        }
      }
      if (value == 0) {
        d.putstrings({"NULL"});
        return;
      }
      format = "0x%hl";
    } else if (top == debuginfo::kDvArray) {
      d.putformat("@0x%hl", {r.value});
      return;
    } else if (r.isfloat()) {
      d.putstrings({floattext(r.data.real)});
      return;
    } else if (code >= debuginfo::kTcEnum && code <= debuginfo::kTcLongEnum) {
      if (r.members)
        for (const VarRecord& m : r.members->members)
          if (m.value == value || static_cast<std::int32_t>(m.value) == r.data.integer) {
            d.putformat("%p", {m.name});
            return;
          }
      d.putformat(D::isunsignedtype(r.type) ? "%ul (unknown enum value)" : "%l (unknown enum value)", {value});
      return;
    } else if (r.kind == rkregister || r.kind == rklabel18 || r.kind == rklabel19) {
      format = "0x%hl";
    } else if (r.kind == rkcounter) {
      format = "%ul";
    } else {
      format = intformat(code);
      if (format.empty()) format = "%l";
    }
  }
  if (format[0] == '0' || (format.size() > 1 && format[1] == 'u')) {
    if (top == debuginfo::kDvPointer) value &= ptrmask(r.derivs.empty() ? 0 : r.derivs[0]);
    else if (widthof(code) == Width::byte || code == debuginfo::kTcCharEnum) value &= 0xFF;
    else if (widthof(code) == Width::word || code == debuginfo::kTcEnum || code == debuginfo::kTcShortEnum || code == debuginfo::kTcIntEnum) value &= 0xFFFF;
  }
  if (code == debuginfo::kTcShortFract && top == debuginfo::kDvNone && letter == 0) {
    d.putformat(format, {static_cast<double>(r.data.integer) / 32768.0});
    return;
  }
  if (code == debuginfo::kTcLongFract && top == debuginfo::kDvNone && letter == 0) {
    d.putformat(format, {static_cast<double>(r.data.integer) / 2147483648.0});
    return;
  }
  d.putformat(format, {value});
}

void Values::put(const ExprResult& r, char letter) {
  if (r.count == 0) {
    putvalue(r, letter);
    return;
  }
  ExprResult element = r;
  std::uint32_t step = D::typesize(element);
  d.putstrings({"{"});
  for (std::uint32_t i = 0; i < r.count && i < maxelements; ++i) {
    if (i > 0) {
      element.value = (element.value + step) & 0xFFFF;
      d.loadresult(element);
      d.putstrings({", "});
    }
    putvalue(element, letter);
  }
  d.putstrings({"}"});
}

// An array, structure or union printed neither for the monitors nor in the command window:
// a structure window shows it, and nothing is printed.
bool Values::towindow(const ExprResult& r, char letter) {
  std::uint32_t code = r.type & 0xFF, top = debuginfo::topderivation(r.type);
  if (letter == 'c' || letter == 'C' || ((letter == 's' || letter == 'S') && D::isstringtype(r.type))) return false;
  bool aggregate = top == debuginfo::kDvNone && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion);
  return (aggregate || top == debuginfo::kDvArray) && d.services.showaggregate(r, r.text, letter);
}

// An aggregate that goes to a window leaves no line behind: a menu's captured answer stays
// empty, and no box shows it.
void Values::line(const ExprResult& r, char letter) {
  if (r.count == 0 && towindow(r, letter)) return;
  d.putstrings({"    ", r.text, " = "});
  put(r, letter);
  d.putstrings({"\n"});
}

}  // namespace kiv
