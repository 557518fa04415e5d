// Command-line options of the console tools.
//
// Every tool describes its options as a list of descriptor strings, each paired with the
// variable the option sets, and hands them to `parseopts`. A descriptor is an optional '<'
// (hidden from "-help"), the option name (a leading '+' belongs to the name), type characters
// ('#' number, '*' string, '?' one character, '>' append to a CountdownTable, none for a
// flag), a blank and the help text. The same routine prints the usage ("-help") and banner
// ("-vers") texts and expands wildcards in the file words. Stops end the tool through
// `stop` (see process.h) with status 1.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "support/countdown.h"

namespace support {

// Title, files word, version and date of a tool; any of them may be null.
struct ToolInfo {
  const char* title;
  const char* filesword;
  const char* version;
  const char* date;
};

// What an option sets: a flag, number or character option an int, a string option an
// optional text, and a '>' option a table of values.
using OptTarget = std::variant<int*, std::optional<std::string>*, CountdownTable*>;

struct OptionDesc {
  const char* spec;
  OptTarget target;
};

// A row of a tool's option table whose targets are members of its options record; bound to
// one record by `bindoptions`, so a tool keeps its table constant and its state in a context.
template <class Options>
struct OptionRow {
  using Field = std::variant<int Options::*, std::optional<std::string> Options::*, CountdownTable Options::*>;
  const char* spec;
  Field field;
};

template <class Options>
std::vector<OptionDesc> bindoptions(std::span<const OptionRow<Options>> rows, Options& options) {
  std::vector<OptionDesc> descs;
  for (const auto& row : rows)
    descs.push_back({row.spec, std::visit([&](auto member) -> OptTarget { return &(options.*member); }, row.field)});
  return descs;
}

// The program name used in messages: the base name of the program file up to its first
// '.', lower-cased. Set once by the first `parseopts` unless set before.
void setprogname(std::string_view path);
const std::string& progname();
void clearprogname();

// Writes the banner ("Norvel Software", title, version) without a newline.
void printbanner(const ToolInfo& tool);

// Parses the options at the front of `words`; words[0] is the program path and is skipped.
// On return `words` holds the file words only (after wildcard expansion). With a null files
// word the list is not a command line: no usage text, no wildcards, and the first word that
// fits no descriptor ends the options quietly. A pattern that matches nothing adds no word;
// a tool that must say so passes `unmatched`, which receives such patterns.
void parseopts(std::vector<std::string>& words, const ToolInfo& tool, std::span<const OptionDesc> options,
               std::vector<std::string>* unmatched = nullptr);

// Replaces each word holding '*' or '?' by the names it matches; the patterns that match
// nothing go to `unmatched` when given.
void expandwild(std::vector<std::string>& words, std::vector<std::string>* unmatched = nullptr);

// Reads a number as the tools write them; base 1 is automatic (0x.. hex, 0.. octal, else
// decimal). Returns the position of the first character not used.
const char* parsenum(const char* text, int* value, int base);

// Fatal exit of `expandwild` when its list cannot grow.
[[noreturn]] void toomanyfiles();

}  // namespace support
