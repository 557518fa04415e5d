// The browser command taken apart.
#include "kiv/gui/model/weblaunch.h"

#include <cctype>

namespace kiv::shell {

namespace {

bool isblank(char c) { return c == ' ' || c == '\t'; }

// The end of a bare program name: just after ".exe" when it is followed by a blank or the
// end, else the first blank.
std::size_t bareprogramend(std::string_view s) {
  for (std::size_t i = 0; i + 4 <= s.size(); ++i) {
    bool exe = s[i] == '.' && std::tolower(static_cast<unsigned char>(s[i + 1])) == 'e' &&
               std::tolower(static_cast<unsigned char>(s[i + 2])) == 'x' &&
               std::tolower(static_cast<unsigned char>(s[i + 3])) == 'e';
    if (exe && (i + 4 == s.size() || isblank(s[i + 4]))) return i + 4;
  }
  std::size_t blank = s.find_first_of(" \t");
  return blank == std::string_view::npos ? s.size() : blank;
}

// The arguments up to the last one that begins with '-' outside quotes.
std::string_view withoutoptions(std::string_view args) {
  std::size_t cut = std::string_view::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == '"') quoted = !quoted;
    if (!quoted && args[i] == '-' && (i == 0 || isblank(args[i - 1]))) cut = i;
  }
  return cut == std::string_view::npos ? args : args.substr(0, cut);
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isblank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isblank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Launch> browserlaunch(std::string_view command, std::string_view address) {
  if (command.size() > kBrowserCommandMax) return std::nullopt;
  command = trimmed(command);
  std::string program;
  std::string_view rest;
  if (!command.empty() && command.front() == '"') {
    std::size_t close = command.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    program = command.substr(1, close - 1);
    rest = command.substr(close + 1);
  } else {
    std::size_t end = bareprogramend(command);
    program = command.substr(0, end);
    rest = command.substr(end);
  }
  program = std::string(trimmed(program));
  if (program.empty()) return std::nullopt;
  std::string args(trimmed(withoutoptions(trimmed(rest))));
  // A "%1" placeholder stands for the address; else the address follows the arguments.
  std::string quotedaddress = "\"" + std::string(address) + "\"";
  for (std::string_view placeholder : {"\"%1\"", "%1"}) {
    std::size_t at = args.find(placeholder);
    if (at != std::string::npos) {
      args.replace(at, placeholder.size(), quotedaddress);
      return Launch{program, "\"" + program + "\" " + args};
    }
  }
  return Launch{program, "\"" + program + "\" " + (args.empty() ? "" : args + " ") + quotedaddress};
}

std::string_view webaddress(int country) {
  if (country == 33) return "http://www.norvel.example/fr/";
  if (country == 49) return "http://www.norvel.example/de/";
  return "http://www.norvel.example/";
}

}  // namespace kiv::shell
