// Positions: the one notation in which commands name a place of the program.
//
//   spec = "@" number | number | name | name "()" | "()" | [part] ":" rest
//   part = file | name "()" | "()"        rest = line [":" line] | name
//   line = number ["." column]
// The scan copies letters, digits, '_', '@', '$' and ':' and stops at a NUL, ';' or '{'.
// Another character ends it once a colon was seen; without a colon the position ends at
// the first such character, so "main()" leaves the cursor on "()" and "count+1" on "+1". A
// colon in second place followed by a name is no colon ("c:\src" is a drive, "x:y" a name).
// Whether the file, function, line or name exists is for the caller to decide.
#include <cstring>

#include "kiv/core/debugger.h"

namespace kiv {

namespace {

bool isspecchar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '@' || ch == '$';
}

}  // namespace

PosSpec Debugger::analyzespec(const char*& p) {
  PosSpec spec;
  p = skipblanks(p);
  if (*p == '\0') return spec;
  const char* start = p;
  const char* colon = nullptr;
  const char* other = nullptr;
  const char* e = p;
  for (; *e && *e != ';' && *e != '{'; ++e) {
    if (isspecchar(*e)) continue;
    if (*e == ':') {
      bool second = e - start == 1;
      bool drive = second && e[1] != '\0' && !isblank(e[1]) && !std::isdigit(static_cast<unsigned char>(e[1]));
      if (!colon && !drive) colon = e;
      continue;
    }
    if (colon) break;
    if (!other) other = e;
  }
  if (!colon && other) e = other;
  std::string text(start, e);
  p = e;
  spec.text = text;
  spec.colon = colon ? static_cast<int>(colon - start) : -1;
  auto framefunction = [&]() {
    const FrameRecord* current = frames.current();
    return current && current->func ? current->func->name : std::string();
  };
  if (text.empty() && !(p[0] == '(' && p[1] == ')')) return spec;
  if (!colon) {
    std::uint32_t value = 0;
    if (text.size() > 1 && text[0] == '@' && isplainnum(std::string_view(text).substr(1), value)) {
      spec.kind = PosSpec::Kind::address;
      spec.value = value;
    } else if (isplainnum(text, value)) {
      spec.kind = PosSpec::Kind::number;
      spec.value = value;
    } else if (p[0] == '(' && p[1] == ')') {
      p += 2;
      spec.kind = PosSpec::Kind::source;
      spec.function = text.empty() ? framefunction() : text;
      spec.text += "()";
    } else {
      spec.kind = PosSpec::Kind::name;
      spec.name = text;
    }
    return spec;
  }
  std::size_t at = static_cast<std::size_t>(colon - start);
  std::string before = text.substr(0, at), rest = text.substr(at + 1);
  if (before.ends_with("()"))
    spec.function = before.size() == 2 ? framefunction() : before.substr(0, before.size() - 2);
  else
    spec.file = before;
  spec.kind = PosSpec::Kind::source;
  if (rest.empty()) return spec;
  std::string first = rest, second;
  if (std::size_t c = rest.find(':'); c != std::string::npos) {
    first = rest.substr(0, c);
    second = rest.substr(c + 1);
  }
  int line = 0, column = -1, endline = 0, endcolumn = -1;
  if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])) && parselinecol(first, line, column) &&
      (second.empty() || parselinecol(second, endline, endcolumn))) {
    spec.line = line;
    spec.column = column;
    spec.endline = endline;
    spec.endcolumn = endcolumn;
    spec.hasline = true;
    const FrameRecord* current = frames.current();
    if (spec.file.empty() && spec.function.empty() && current && current->func && current->func->file)
      spec.file = current->func->file->name;
    return spec;
  }
  spec.kind = PosSpec::Kind::name;
  spec.name = text;
  return spec;
}

}  // namespace kiv
