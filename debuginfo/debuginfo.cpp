// Debug record texts: decoding by the kind's form, exactly as the debugger reads them, and the
// encoding that writes the parts back in the same grammar. Numbers are decimal; a number part
// reads at most its digit limit and stops at the first character that is not a digit.
#include "debuginfo/debuginfo.h"

#include <algorithm>

namespace debuginfo {

namespace {

// Splits a debug record's text into an EntryText and joins one back into text, with the record
// kind choosing the grammar through textform. decode hands the part after the ':' to readposition
// or readentrynumbers, and encode calls their counterparts positiontext and entrynumberstext, so
// each reader and writer pair has to change together. The small builders fill an EntryText for
// encode without any parsing. The assertions tie the header's tables to the order and sizes
// expected of them.
static_assert(std::size(kKinds) == 10);
static_assert(std::is_sorted(std::begin(kKinds), std::end(kKinds), [](const KindRow& a, const KindRow& b) { return a.kind < b.kind; }));
// The last row is left out of the order check because its code is 0, which would sort first.
static_assert(std::is_sorted(std::begin(kTypeNames), std::end(kTypeNames) - 1,
                             [](const TypeRow& a, const TypeRow& b) { return a.code < b.code; }));
static_assert(std::size(kClasses) == 28);
// classflags and classtext index kClasses directly by class byte, so a row out of place would give
// another class's flags and text.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kClasses); ++i)
    if (kClasses[i].cls != i) return false;
  return true;
}());
static_assert(kFnSize == 9 * 4 && kLeSize == 4 * 4 && kFdSize == 2 * 4);

// Reads a decimal number of at most `limit` characters at `pos`; none when no digit is there.
std::optional<std::uint32_t> decimal(std::string_view s, std::size_t& pos, std::size_t limit) {
  std::size_t start = pos;
  std::uint32_t value = 0;
  while (pos < s.size() && pos - start < limit && s[pos] >= '0' && s[pos] <= '9')
    value = value * 10 + static_cast<std::uint32_t>(s[pos++] - '0');
  if (pos == start) return std::nullopt;
  return value;
}

bool at(std::string_view s, std::size_t pos, char c) { return pos < s.size() && s[pos] == c; }

// position = ["+"] line ["." col] (["-" line2 ["." col2]] | ["." col2])
// (the code generator writes a statement that ends on its own line as line.col.col2)
void readposition(EntryText& t, std::string_view s) {
  std::size_t pos = 0;
  if (at(s, pos, '+')) {
    t.plus = true;
    ++pos;
  }
  t.line = decimal(s, pos, kLineDigits).value_or(0);
  if (at(s, pos, '.')) t.col = decimal(s, ++pos, kLineDigits);
  if (at(s, pos, '-')) {
    ++pos;
    t.line2 = decimal(s, pos, kLineDigits);
    if (at(s, pos, '.')) t.col2 = decimal(s, ++pos, kLineDigits);
  } else if (at(s, pos, '.')) {
    t.col2 = decimal(s, ++pos, kLineDigits);
  }
}

// The line is written even when it is 0, so an empty position comes back as "0".
std::string positiontext(const EntryText& t) {
  std::string s = t.plus ? "+" : "";
  s += std::to_string(t.line);
  if (t.col) s += "." + std::to_string(*t.col);
  if (t.line2) {
    s += "-" + std::to_string(*t.line2);
    if (t.col2) s += "." + std::to_string(*t.col2);
  } else if (t.col2) {
    s += "." + std::to_string(*t.col2);
  }
  return s;
}

// entry-numbers = ["-"] line ["." ["+"] line2] ["." value] ["." col]
void readentrynumbers(EntryText& t, std::string_view s) {
  std::size_t pos = 0;
  if (at(s, pos, '-')) {
    t.minus = true;
    ++pos;
  }
  t.line = decimal(s, pos, kLineDigits).value_or(0);
  if (at(s, pos, '.')) {
    ++pos;
    if (at(s, pos, '+')) {
      t.plus2 = true;
      ++pos;
    }
    t.line2 = decimal(s, pos, kLineDigits);
  }
  if (at(s, pos, '.')) t.value = decimal(s, ++pos, kValueDigits);
  if (at(s, pos, '.')) t.col = decimal(s, ++pos, kValueDigits);
}

std::string entrynumberstext(const EntryText& t) {
  std::string s = t.minus ? "-" : "";
  s += std::to_string(t.line);
  if (t.plus2 || t.line2 || t.value || t.col) {
    s += t.plus2 ? ".+" : ".";
    if (t.line2) s += std::to_string(*t.line2);
  }
  if (t.value || t.col) {
    s += ".";
    if (t.value) s += std::to_string(*t.value);
  }
  if (t.col) s += "." + std::to_string(*t.col);
  return s;
}

}  // namespace

const KindRow* kindrow(std::uint8_t kind) {
  for (const KindRow& r : kKinds)
    if (r.kind == kind) return &r;
  return nullptr;
}

TextForm textform(std::uint8_t kind) {
  if (const KindRow* r = kindrow(kind)) return r->form;
  // For example, the unlisted byte 0x18 contains kLine and reads in the second form, while 0x05
  // reads in the first.
  return kind & (kLine | kFuncStart | kOption) ? TextForm::second : TextForm::first;
}

EntryText decode(std::uint8_t kind, std::string_view text) {
  EntryText t;
  TextForm form = textform(kind);
  if (form == TextForm::whole) {
    t.name = text;
    return t;
  }
  if (form == TextForm::second) {
    std::string_view name = text, function;
    // Only a function start is cut at '~' here; in other second-form kinds the '~' stays in the
    // name.
    if (kind == kFuncStart) {
      if (std::size_t tilde = text.find('~'); tilde != std::string_view::npos) {
        t.tilde = true;
        name = text.substr(0, tilde);
        function = text.substr(tilde + 1);
      }
    }
    // A reference, so cutting off the position below shortens whichever view holds it.
    // "a.c~f:10-20" leaves name "a.c" and function "f".
    std::string_view& named = function.empty() ? name : function;
    std::string_view numbers;
    // Searching from the end keeps earlier colons in the name: "C:\a.c:5" is cut before the 5.
    if (std::size_t colon = named.rfind(':'); colon != std::string_view::npos) {
      t.colon = true;
      numbers = named.substr(colon + 1);
      named = named.substr(0, colon);
    }
    t.name = name;
    t.function = function;
    readposition(t, numbers);
    return t;
  }
  std::size_t tilde = text.find('~');
  if (tilde == std::string_view::npos) {
    t.name = text;
    // A function end's range: split off only when it is written as the range is encoded.
    if (form == TextForm::first) {
      if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // Read into a separate EntryText so that a rejected suffix leaves nothing behind in `t`.
        EntryText r;
        readposition(r, text.substr(colon + 1));
        // Writing the numbers again and comparing tells a range from a name that merely contains a
        // colon. "f:10-20" matches and is split; "f:012" would come back as "12", so it stays
        // whole in the name.
        if (positiontext(r) == text.substr(colon + 1)) {
          r.name = text.substr(0, colon);
          r.colon = true;
          return r;
        }
      }
    }
    return t;
  }
  t.name = text.substr(0, tilde);
  t.tilde = true;
  // The search starts past the '~', so a colon in the file name is ignored, and it takes the first
  // colon, so later ones stay in the text after it.
  std::size_t colon = text.find(':', tilde + 1);
  t.function = text.substr(tilde + 1, colon == std::string_view::npos ? std::string_view::npos : colon - tilde - 1);
  if (colon == std::string_view::npos) return t;
  t.colon = true;
  if (form == TextForm::entry) readentrynumbers(t, text.substr(colon + 1));
  else t.rest = text.substr(colon + 1);
  return t;
}

// `function` is written only when `tilde` is set, and numbers or `rest` only when `colon` is set;
// filling those fields without their flags has no effect.
std::string encode(std::uint8_t kind, const EntryText& t) {
  TextForm form = textform(kind);
  if (form == TextForm::whole) return t.name;
  std::string s = t.name;
  if (t.tilde) s += "~" + t.function;
  if (!t.colon) return s;
  s += ":";
  if (form == TextForm::entry && t.tilde) s += entrynumberstext(t);
  else if (form == TextForm::first && t.tilde) s += t.rest;
  else s += positiontext(t);
  return s;
}

EntryText nameonly(std::string name) {
  EntryText t;
  t.name = std::move(name);
  return t;
}

EntryText infunction(std::string name, std::string function) {
  EntryText t = nameonly(std::move(name));
  t.tilde = true;
  t.function = std::move(function);
  return t;
}

EntryText lineat(std::string name, std::uint32_t line) {
  EntryText t = nameonly(std::move(name));
  t.colon = true;
  t.line = line;
  return t;
}

EntryText range(std::string name, std::uint32_t first, std::uint32_t last) {
  EntryText t = lineat(std::move(name), first);
  t.line2 = last;
  return t;
}

// Suits kinds of the second form, such as kFuncStart, where ("a.c", "f", 10, 20) encodes as
// "a.c~f:10-20". Under a first-form kind encode would write the empty `rest` instead of the lines.
EntryText funcrange(std::string name, std::string function, std::uint32_t first, std::uint32_t last) {
  EntryText t = infunction(std::move(name), std::move(function));
  t.colon = true;
  t.line = first;
  t.line2 = last;
  return t;
}

// Derivations are ignored: 0x40000018, a pointer to int, gives "int".
std::string_view typename_(std::uint32_t type) {
  for (const TypeRow& t : kTypeNames)
    if (t.code == basecode(type)) return t.name;
  return "?";
}

}  // namespace debuginfo
