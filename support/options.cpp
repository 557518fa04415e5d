// The option parser of the console tools, with the usage and banner texts and the wildcard
// expander of file words.
//
// Options come only before the first file word. Within one word several options may be
// chained (-lc is -l and -c); the first descriptor whose name is a prefix of the text wins,
// so tables list a longer name before a shorter one that begins it. Everything printed here
// goes unbuffered to handle 2.
#include "support/options.h"

#include <cctype>
#include <new>

#include "support/process.h"

namespace support {

namespace {

std::string programname;

bool istypechar(char c) { return c == '#' || c == '*' || c == '?' || c == '>'; }
bool isendofname(char c) { return c == '\0' || c == ' ' || c == '\t' || istypechar(c); }

void printusage(const ToolInfo& tool, std::span<const OptionDesc> options) {
  std::string text;
  printbanner(tool);
  text += "\nusage: " + programname + " [options] " + tool.filesword + "\n";
  for (const auto& option : options) {
    if (option.spec[0] == '<') continue;
    text += "    ";
    if (option.spec[0] != '+') text += '-';
    text += option.spec;
    text += '\n';
  }
  writeerr(text);
}

// Stores the value of a completed option in its target.
void storevalue(const OptTarget& target, int number, const std::optional<std::string>& text) {
  if (auto* intp = std::get_if<int*>(&target)) {
    **intp = number;
  } else if (auto* strp = std::get_if<std::optional<std::string>*>(&target)) {
    **strp = text.value_or(std::string());
  } else if (auto* tablep = std::get_if<CountdownTable*>(&target)) {
    // A '>' table given without '>' in the descriptor still collects its values.
    if (!(*tablep)->insert({text.value_or(std::string()), number})) {
      writeerr("argument list overflow\n");
      stop(1);
    }
  }
}

// The option whose name starts `text`: its name is taken off `text`, and `types` points to
// what follows the name in its descriptor. Null when no option matches.
const OptionDesc* findoption(std::span<const OptionDesc> options, std::string_view& text, const char*& types) {
  for (const auto& option : options) {
    const char* name = option.spec;
    if (*name == '<') ++name;
    std::size_t n = 0;
    while (!isendofname(name[n]) && n < text.size() && name[n] == text[n]) ++n;
    if (!isendofname(name[n])) continue;  // mismatch, or the text ended first
    types = name + n;
    text.remove_prefix(n);
    return &option;
  }
  return nullptr;
}

// Reads what the option's descriptor asks for after its name ('#' a number, '*' a string, '?' a
// character) from the rest of the word `text` or the next word, and stores it.
void readvalues(const OptionDesc& option, const char* types, std::string_view& text, std::vector<std::string>& words,
                std::size_t& next) {
  int number = 1;  // the pending number: 1 for a flag
  std::optional<std::string> string;
  bool usedup = false;
  // The value of '#' or '*': the rest of the word, else the next word when there is one.
  auto takevalue = [&]() -> std::string {
    usedup = true;
    if (!text.empty()) return std::string(text);
    if (next < words.size()) return words[next++];
    return std::string();
  };
  for (const char* t = types;; ++t) {
    char c = *t;
    if (c == '#') {
      if (t[1] == '#') ++t;  // "##" reads as '#'
      std::string value = takevalue();
      const char* end = parsenum(value.c_str(), &number, 1);
      if (*end) {
        writeerr("invalid number: " + value.substr(0, static_cast<std::size_t>(end - value.c_str()) + 1) + "\n");
        stop(1);
      }
    } else if (c == '*') {
      string = takevalue();
    } else if (c == '?') {
      if (usedup || text.empty()) {
        number = 0;
      } else {
        number = static_cast<unsigned char>(text[0]);
        text.remove_prefix(1);
      }
    } else {  // '>', blank, tab or end of descriptor: the option is complete
      storevalue(option.target, number, string);
      break;
    }
  }
  if (usedup) text = {};
}

}  // namespace

void setprogname(std::string_view path) {
  std::size_t sep = lastpathsep(path);
  std::string_view base = sep == std::string_view::npos ? path : path.substr(sep + 1);
  base = base.substr(0, base.find('.'));
  programname.clear();
  for (char c : base) programname += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

const std::string& progname() { return programname; }
void clearprogname() { programname.clear(); }

void printbanner(const ToolInfo& tool) {
  std::string text = "Norvel Software";
  if (tool.title) {
    if (tool.title[0] != ' ') text += ' ';
    text += tool.title;
  }
  if (tool.version) {
    text += ' ';
    text += tool.version;
  }
  writeerr(text);
}

[[noreturn]] void toomanyfiles() {
  writeerr(programname + ": too many expanded filenames\n");
  stop(1);
}

const char* parsenum(const char* text, int* value, int base) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  bool hexprefix = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (base == 1) {
    base = hexprefix ? 16 : text[0] == '0' ? 8 : 10;
    if (hexprefix) text += 2;
  } else if (base == 16 && hexprefix) {
    text += 2;
  }
  // A digit that would carry the value past 32 bits is not used: the caller sees it as the
  // first character left over, so a number too large is refused rather than wrapped.
  std::uint32_t accumulated = 0;
  for (;; ++text) {
    int c = static_cast<unsigned char>(*text), digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';  // decimal digits pass in every base, so 09 reads as 9
    } else if (std::isalpha(c) && std::tolower(c) - 'a' + 10 < base) {
      digit = std::tolower(c) - 'a' + 10;
    } else {
      break;
    }
    std::uint64_t next = std::uint64_t{accumulated} * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (next > 0xFFFFFFFFu) break;
    accumulated = static_cast<std::uint32_t>(next);
  }
  if (negative) accumulated = 0u - accumulated;
  *value = static_cast<int>(accumulated);
  return text;
}

void parseopts(std::vector<std::string>& words, const ToolInfo& tool, std::span<const OptionDesc> options,
               std::vector<std::string>* unmatched) {
  if (programname.empty() && !words.empty()) setprogname(words[0]);
  bool optionseen = false;

  std::size_t next = 1;  // words[0] is the program path
  auto finish = [&](std::size_t first) {
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(first, words.size())));
  };

  while (next < words.size()) {
    const std::string& word = words[next];
    std::string examined;
    if (word == "-") break;
    if (word == "--") {
      ++next;
      break;
    }
    if (word[0] == '-') {
      examined = word.substr(1);
    } else if (word[0] == '+') {
      examined = word;
    } else {
      break;
    }
    ++next;

    if (examined.compare(0, 4, "help") == 0) {
      if (tool.filesword) printusage(tool, options);
      stop(1);
    }
    if (examined.compare(0, 4, "vers") == 0) {
      printbanner(tool);
      std::string text;
      if (tool.date) text += std::string(" - ") + tool.date;
      text += " - Win32\n";
      writeerr(text);
      stop(1);
    }

    std::string_view text = examined;
    while (!text.empty()) {
      optionseen = true;
      const char* types = nullptr;
      const OptionDesc* match = findoption(options, text, types);
      if (!match) {
        if (!tool.filesword) {  // a word list, not a command line: stop quietly here
          finish(next - 1);
          return;
        }
        std::string message = programname + ": unknown option ";
        if (text[0] != '+') message += '-';
        message += std::string(text) + "\n";
        writeerr(message);
        stop(1);
      }
      readvalues(*match, types, text, words, next);
    }
  }

  finish(next);
  if (!tool.filesword) return;
  expandwild(words, unmatched);
  if (!optionseen && words.empty()) {
    printusage(tool, options);
    stop(1);
  }
}

void expandwild(std::vector<std::string>& words, std::vector<std::string>* unmatched) {
  bool anywild = false;
  std::vector<std::string> expanded;
  try {
    expanded.reserve(256);
    for (const auto& word : words) {
      if (word.find_first_of("*?") == std::string::npos) {
        expanded.push_back(word);
        continue;
      }
      anywild = true;
      std::size_t sep = lastpathsep(word);
      std::string dir = sep == std::string::npos ? std::string() : word.substr(0, sep + 1);
      std::vector<std::string> found = findfiles(word);
      if (found.empty() && unmatched) unmatched->push_back(word);
      for (std::string name : found) {
        if (lowercasefound())
          for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        expanded.push_back(dir + name);
      }
    }
  } catch (const std::bad_alloc&) {
    toomanyfiles();
  }
  if (anywild) words = std::move(expanded);
}

}  // namespace support
