// The two passes over the debugger's command line.
#include "kiv/gui/model/startopts.h"

namespace kiv::shell {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The scanner both passes share: position over the line.
struct OptionScanner {
  std::string_view line;
  std::size_t pos = 0;

  void skipBlanks() {
    while (pos < line.size() && blank(line[pos])) ++pos;
  }
  bool atOption() const { return pos < line.size() && line[pos] == '-'; }
  // argument = blanks ( '"' text ['"'] | text up to a blank )
  std::string argument() {
    skipBlanks();
    std::size_t start = pos;
    if (pos < line.size() && line[pos] == '"') {
      start = ++pos;
      while (pos < line.size() && line[pos] != '"') ++pos;
      std::string text(line.substr(start, pos - start));
      if (pos < line.size()) ++pos;  // past the closing quote
      return text;
    }
    while (pos < line.size() && !blank(line[pos])) ++pos;
    return std::string(line.substr(start, pos - start));
  }
  std::string rest() const { return std::string(line.substr(pos)); }
};

bool takesArgument(char letter) { return letter == 'i' || letter == 'p' || letter == 's'; }

}  // namespace

void prescanOptions(std::string_view line, StartFlags& flags) {
  OptionScanner s{line};
  s.skipBlanks();
  while (s.atOption()) {
    char letter = s.pos + 1 < line.size() ? line[s.pos + 1] : '\0';
    s.pos += 2;
    switch (letter) {
      case 'b': flags.showStartupWindow = false; break;
      case 'm': flags.startNormal = flags.showStartupWindow = false; break;
      case 'v': flags.quiet = true; break;
      case 'r': break;
      default:
        if (!takesArgument(letter)) return;
        s.argument();
        break;
    }
    s.skipBlanks();
  }
}

OptionPass runOptions(std::string_view line, StartFlags& flags) {
  OptionPass pass;
  OptionScanner s{line};
  s.skipBlanks();
  while (s.atOption()) {
    const std::size_t optionStart = s.pos;
    char letter = s.pos + 1 < line.size() ? line[s.pos + 1] : '\0';
    s.pos += 2;
    switch (letter) {
      case 'b': flags.showStartupWindow = false; break;
      case 'm': flags.startNormal = flags.showStartupWindow = false; break;
      case 'v': flags.quiet = true; break;
      case 'r': pass.actions.push_back({OptionAction::Kind::command, "remote"}); break;
      case 'i': {
        std::string name = s.argument();
        if (name.size() > kStartFileMax) {
          pass.error = "Start file name too long (over " + std::to_string(kStartFileMax) +
                       " characters): " + name;
          return pass;
        }
        pass.actions.push_back({OptionAction::Kind::startFile, std::move(name)});
        break;
      }
      case 'p': pass.actions.push_back({OptionAction::Kind::sourcePath, s.argument()}); break;
      case 's': {
        std::string command = "session /l " + s.argument();
        if (command.size() > kSessionCommandMax) {
          pass.error = "Session file name too long (over " +
                       std::to_string(kSessionCommandMax - 11) + " characters): " +
                       command.substr(11);
          return pass;
        }
        pass.actions.push_back({OptionAction::Kind::command, std::move(command)});
        break;
      }
      default:
        pass.error = "Illegal Option: " + std::string(line.substr(optionStart));
        return pass;
    }
    s.skipBlanks();
  }
  pass.program = s.rest();
  return pass;
}

}  // namespace kiv::shell
