// The two passes over the debugger's command line.
#include "kiv/gui/model/startopts.h"

#include <algorithm>

namespace kiv::shell {

namespace {

constexpr std::string_view kSessionLoad = "session /l ";

bool blank(char c) { return c == ' ' || c == '\t'; }

// The scanner both passes share: position over the line.
struct OptionScanner {
  std::string_view line;
  std::size_t pos = 0;

  void skipBlanks() {
    while (pos < line.size() && blank(line[pos])) ++pos;
  }
  bool atOption() const { return pos < line.size() && line[pos] == '-'; }
  // option = "-" letter; the letter, 0 when the line ends after the '-'.
  char option() {
    char letter = pos + 1 < line.size() ? line[pos + 1] : '\0';
    pos = std::min(pos + 2, line.size());
    return letter;
  }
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

// The options that set a start-up flag, alike in both passes; false for any other letter.
bool flagOption(char letter, StartFlags& flags) {
  switch (letter) {
    case 'b': flags.showStartupWindow = false; return true;
    case 'm': flags.startNormal = flags.showStartupWindow = false; return true;
    case 'v': flags.quiet = true; return true;
    default: return false;
  }
}

}  // namespace

void prescanOptions(std::string_view line, StartFlags& flags) {
  OptionScanner s{line};
  s.skipBlanks();
  while (s.atOption()) {
    char letter = s.option();
    if (!flagOption(letter, flags) && letter != 'r') {
      if (!takesArgument(letter)) return;
      s.argument();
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
    char letter = s.option();
    if (flagOption(letter, flags)) {
      s.skipBlanks();
      continue;
    }
    switch (letter) {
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
        std::string name = s.argument();
        std::string command = std::string(kSessionLoad) + name;
        if (command.size() > kSessionCommandMax) {
          pass.error = "Session file name too long (over " +
                       std::to_string(kSessionCommandMax - kSessionLoad.size()) +
                       " characters): " + name;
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
