// Position specifications as run control, `print`, `perf` and `funcs` read them.
//
// A specification is one word up to a blank, ';' or '}':
//   spec = "@" number                   an address
//        | number                       a plain number (a count)
//        | [file ":"] line ["." column] ["-" endline]   a source position
//        | [file ":"] name "()"         a function
//        | file ":"                     a whole file
//        | name                         anything else: a name or an expression
// A file name is told from a line by the ':' behind it; a source position without a file
// takes the current frame's file.
#include <cstring>

#include "kiv/core/debugger.h"

namespace kiv {

PosSpec Debugger::analyzespec(const char*& p) {
  PosSpec spec;
  p = skipblanks(p);
  const char* e = p;
  while (*e && !isblank(*e) && *e != ';' && *e != '}') ++e;
  std::string word(p, e);
  spec.text = word;
  p = skipblanks(e);
  if (word.empty()) return spec;
  std::uint32_t value = 0;
  if (word[0] == '@' && isplainnum(std::string_view(word).substr(1), value)) {
    spec.kind = PosSpec::Kind::address;
    spec.value = value;
    return spec;
  }
  if (isplainnum(word, value)) {
    spec.kind = PosSpec::Kind::number;
    spec.value = value;
    return spec;
  }
  std::string rest = word;
  std::size_t colon = rest.rfind(':');
  if (colon != std::string::npos) {
    spec.file = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
  }
  if (rest.size() > 2 && rest.ends_with("()")) {
    spec.kind = PosSpec::Kind::source;
    spec.function = rest.substr(0, rest.size() - 2);
    return spec;
  }
  if (rest.empty() && !spec.file.empty()) {
    spec.kind = PosSpec::Kind::source;
    return spec;
  }
  std::string range = rest, end;
  if (std::size_t dash = rest.find('-'); dash != std::string::npos) {
    range = rest.substr(0, dash);
    end = rest.substr(dash + 1);
  }
  int line = 0, column = -1, endline = 0, endcolumn = -1;
  if (!range.empty() && range[0] >= '0' && range[0] <= '9' && parselinecol(range, line, column) &&
      (end.empty() || parselinecol(end, endline, endcolumn))) {
    spec.kind = PosSpec::Kind::source;
    spec.line = line;
    spec.column = column;
    spec.endline = endline;
    spec.hasline = true;
    if (spec.file.empty() && curframe && curframe->func->file) spec.file = curframe->func->file->name;
    return spec;
  }
  if (colon != std::string::npos) {
    spec.kind = PosSpec::Kind::none;
    spec.name = word;
    spec.kind = PosSpec::Kind::name;
    return spec;
  }
  spec.kind = PosSpec::Kind::name;
  spec.name = word;
  return spec;
}

}  // namespace kiv
