// The two passes over the debugger's command line.
#include "kiv/gui/model/startopts.h"

#include <algorithm>

namespace kiv::shell {

namespace {

// One scanner walks the line for both passes, and flagoption gives the plain flags the same
// meaning in each. The first pass throws arguments away, while the second collects them as
// actions. On an error the second pass returns at once, with the earlier actions kept and program
// left empty.
constexpr std::string_view kSessionLoad = "session /l ";

bool blank(char c) { return c == ' ' || c == '\t'; }

// The scanner both passes share: position over the line.
struct OptionScanner {
  // Only a view is held, so the caller's text must outlive the scanner.
  std::string_view line;
  std::size_t pos = 0;

  void skipblanks() {
    while (pos < line.size() && blank(line[pos])) ++pos;
  }
  bool atoption() const { return pos < line.size() && line[pos] == '-'; }
  // option = "-" letter; the letter, 0 when the line ends after the '-'.
  char option() {
    char letter = pos + 1 < line.size() ? line[pos + 1] : '\0';
    // Keeps pos within the line when it ends in '-', because substr throws for a start past the
    // end.
    pos = std::min(pos + 2, line.size());
    return letter;
  }
  // argument = blanks ( '"' text ['"'] | text up to a blank )
  std::string argument() {
    // Blanks are optional, so "-ia.c" and "-i a.c" give the same name. The next word is taken even
    // if it begins with '-', and at the end of the line the result is empty.
    skipblanks();
    std::size_t start = pos;
    if (pos < line.size() && line[pos] == '"') {
      start = ++pos;
      while (pos < line.size() && line[pos] != '"') ++pos;
      std::string text(line.substr(start, pos - start));
      // With an unclosed quote the text runs to the end of the line and there is nothing to step
      // over.
      if (pos < line.size()) ++pos;  // past the closing quote
      return text;
    }
    while (pos < line.size() && !blank(line[pos])) ++pos;
    return std::string(line.substr(start, pos - start));
  }
  std::string rest() const { return std::string(line.substr(pos)); }
};

// Must agree with the cases of runoptions that call argument().
bool takesargument(char letter) { return letter == 'i' || letter == 'p' || letter == 's'; }

// The options that set a start-up flag, alike in both passes; false for any other letter.
bool flagoption(char letter, StartFlags& flags) {
  switch (letter) {
    case 'b': flags.showstartupwindow = false; return true;
    case 'm': flags.startnormal = flags.showstartupwindow = false; return true;
    case 'v': flags.quiet = true; return true;
    default: return false;
  }
}

}  // namespace

void prescanoptions(std::string_view line, StartFlags& flags) {
  OptionScanner s{line};
  s.skipblanks();
  while (s.atoption()) {
    char letter = s.option();
    if (!flagoption(letter, flags) && letter != 'r') {
      if (!takesargument(letter)) return;
      // Without this skip, the name in "-s a.ses -v" would end the loop and -v would be missed.
      s.argument();
    }
    s.skipblanks();
  }
}

OptionPass runoptions(std::string_view line, StartFlags& flags) {
  OptionPass pass;
  OptionScanner s{line};
  s.skipblanks();
  while (s.atoption()) {
    // Taken before option() moves pos, so that the error text starts at the '-'.
    const std::size_t optionstart = s.pos;
    char letter = s.option();
    if (flagoption(letter, flags)) {
      s.skipblanks();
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
        pass.actions.push_back({OptionAction::Kind::startfile, std::move(name)});
        break;
      }
      case 'p': pass.actions.push_back({OptionAction::Kind::sourcepath, s.argument()}); break;
      case 's': {
        std::string name = s.argument();
        std::string command = std::string(kSessionLoad) + name;
        // The limit applies to the whole command. The prefix takes 11 characters, so a name may
        // have 509 - 11 = 498, the number given in the message.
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
        pass.error = "Illegal Option: " + std::string(line.substr(optionstart));
        return pass;
    }
    s.skipblanks();
  }
  pass.program = s.rest();
  return pass;
}

}  // namespace kiv::shell
