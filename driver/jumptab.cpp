// jumptab: reads the module names of a linked file, counts the calls in their listings and
// writes the jump table.
#include "driver/jumptab.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string_view>
#include <variant>

#include "objfile/linked.h"
#include "objfile/objfile.h"
#include "support/handoff.h"
#include "support/options.h"
#include "support/outputfile.h"
#include "support/process.h"

namespace jumptab {

namespace {

const support::ToolInfo kTool = {"Function Table", "file", "V4.3.2", "29 Apr 2010"};

// Listing lines are read in pieces of at most this many characters, as a fixed line buffer
// of 512 bytes would deliver them.
constexpr std::size_t kLinePiece = 511;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool isblankortab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Only a '.' after the last separator starts an extension: "../m1" gets ".ls" appended.
std::string listingname(const std::string& module) { return support::withextension(module, ".ls"); }

// The module names of the linked program, most recent first. A short file is named with what
// it cut; a cut inside the symbol table also gives the read error of the size that was wanted
// (an empty file, or one that ends inside the header, is no linked program at all).
bool JumpTab::readmodules() {
  std::vector<std::uint8_t> bytes;
  errno = 0;
  if (!objfile::readfilebytes(input_, bytes)) {
    if (errno == 0) errno = EIO;
    err_ << input_ << ": " << std::strerror(errno) << "\n";
    err_ << "read error (" << objfile::kHeaderSize << ")\n";
    return false;
  }
  if (bytes.size() >= objfile::kHeaderSize && bytes[0] != objfile::kLinked) {
    err_ << "bad file format\n";
    return false;
  }
  auto names = objfile::readmodulenames(bytes);
  if (const auto* cut = std::get_if<objfile::ShortRead>(&names)) {
    if (cut->offset == 0 && cut->got == 0)
      err_ << input_ << ": the file is empty\n";
    else
      err_ << input_ << ": the file ends inside the " << cut->part << " (" << cut->got << " of " << cut->wanted
           << " bytes at offset " << cut->offset << ")\n";
    if (std::string_view(cut->part) != "header") err_ << "read error (" << cut->wanted << ")\n";
    return false;
  }
  for (auto& name : std::get<std::vector<std::string>>(names)) modules_.insert(modules_.begin(), std::move(name));
  return true;
}

// scanline: a listing line whose line-number field holds only blanks and digits, and whose
// source holds "jsr" or "jmp" before any ';', with an operand "_name" or "c_name".
void JumpTab::scanline(const std::string& text) {
  // A NUL byte ends the line, as it ends any text line: no name carries one into the table.
  const std::string_view line(text.data(), std::min(text.size(), text.find('\0')));
  if (line.size() < 7) return;
  for (int i = 0; i < 4; ++i)
    if (line[i] != ' ' && !(line[i] >= '0' && line[i] <= '9')) return;
  std::size_t i = 6;
  for (;; ++i) {
    if (i >= line.size() || line[i] == ';') return;
    if (line[i] != 'j' || i + 3 >= line.size()) continue;
    if ((line.compare(i + 1, 2, "sr") == 0 || line.compare(i + 1, 2, "mp") == 0) && isblankortab(line[i + 3])) break;
  }
  i += 4;
  while (i < line.size() && isblankortab(line[i])) ++i;
  bool counts = i < line.size() && (line[i] == '_' || (line[i] == 'c' && i + 1 < line.size() && line[i + 1] == '_'));
  if (!counts) return;
  std::size_t end = line.find_first_of(" \t;\r\n", i);
  std::string name(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
  if (statics_.count(name)) return;  // the module's own function: no entry of the table is its
  auto found = std::find_if(names_.begin(), names_.end(), [&](const Name& n) { return n.name == name; });
  if (found != names_.end())
    ++found->count;
  else
    names_.insert(names_.begin(), {name, 1});
}

namespace {

bool startsname(char c) { return c == '_' || std::isalpha(static_cast<unsigned char>(c)); }
bool inname(char c) { return c == '_' || c == '.' || std::isalnum(static_cast<unsigned char>(c)); }

// Where a numbered listing line's source text begins, after the line number, the address and
// the code bytes: at column 25, or at 29 behind a cycle count ("  [4] ", " [12] " or six
// blanks); npos for a line that is no numbered one. A label stands at the source's first
// column, which holds a name's first character at one of the two.
constexpr std::size_t kCodeEnd = 23, kSource = 25, kTimedSource = 29;
bool numbered(std::string_view line) {
  if (line.size() <= kCodeEnd) return false;
  for (int i = 0; i < 4; ++i)
    if (line[i] != ' ' && !(line[i] >= '0' && line[i] <= '9')) return false;
  return true;
}
std::size_t labelcolumn(std::string_view line) {
  if (!numbered(line) || line.size() <= kSource) return std::string_view::npos;
  if (startsname(line[kSource]) && line[kSource - 1] == ' ') return kSource;
  if (line.size() <= kTimedSource || !startsname(line[kTimedSource])) return std::string_view::npos;
  std::string_view count = line.substr(kCodeEnd, kTimedSource - kCodeEnd);
  if (count.find_first_not_of(" [0123456789]") != std::string_view::npos) return std::string_view::npos;
  return kTimedSource;
}

}  // namespace

// scandefinitions: a label that the line's source defines (a name at its first column), and
// the names that an xdef makes public.
void JumpTab::scandefinitions(const std::string& text, std::set<std::string>& defined, std::set<std::string>& made) {
  const std::string_view line(text.data(), std::min(text.size(), text.find('\0')));
  if (!numbered(line)) return;
  if (std::size_t at = labelcolumn(line); at != std::string_view::npos) {
    std::size_t end = at;
    while (end < line.size() && inname(line[end])) ++end;
    defined.emplace(line.substr(at, end - at));
  }
  // Neither the code bytes nor a cycle count hold the word: the source is searched from them on.
  std::string_view source = line.substr(kCodeEnd);
  source = source.substr(0, source.find(';'));
  for (std::size_t at = 1; at + 5 <= source.size(); ++at) {
    if (!isblankortab(source[at - 1])) continue;
    std::string word(source.substr(at, 4));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word != "xdef" || !isblankortab(source[at + 4])) continue;
    std::string_view names = source.substr(at + 5);
    for (std::size_t from = 0; from < names.size();) {
      while (from < names.size() && (isblankortab(names[from]) || names[from] == ',')) ++from;
      std::size_t end = from;
      while (end < names.size() && inname(names[end])) ++end;
      if (end == from) break;
      made.emplace(names.substr(from, end - from));
      from = end;
    }
    break;
  }
}

bool JumpTab::scanlisting(const std::string& module) {
  std::string name = listingname(module);
  // Only a regular file: a device would deliver lines for ever, a folder none.
  support::PathKind kind = support::pathkind(name);
  if (kind == support::PathKind::directory || kind == support::PathKind::other) {
    err_ << objfile::cantopen(name) << ": not a regular file\n";
    return false;
  }
  errno = 0;
  File file(std::fopen(name.c_str(), "r"));
  if (!file) {
    // A module without a listing adds nothing; should the table stay empty, it is named.
    unread_.push_back(name + ": " + std::strerror(errno ? errno : ENOENT));
    return true;
  }
  if (verbose_) out_ << name << ":\n";
  std::vector<std::string> pieces;
  std::string piece;
  for (int c; (c = std::fgetc(file.get())) != EOF;) {
    piece += static_cast<char>(c);
    if (c == '\n' || piece.size() == kLinePiece) {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  // A table entry names one function of the program, a public one: the calls of a function
  // that the module defines and does not make public (a static function) are its own, and
  // count for no entry, whatever another module's public function of that name is called.
  std::set<std::string> defined, made;
  for (const std::string& line : pieces) scandefinitions(line, defined, made);
  for (const std::string& own : defined)
    if (!made.count(own)) statics_.insert(own);
  for (const std::string& line : pieces) scanline(line);
  statics_.clear();
  return true;
}

std::string JumpTab::tabletext(int rows) {
  // Largest count first; equal counts keep their table order (a stable exchange sort).
  std::stable_sort(names_.begin(), names_.end(), [](const Name& a, const Name& b) { return a.count > b.count; });
  std::size_t n = rows < 0 ? names_.size() : std::min(names_.size(), static_cast<std::size_t>(rows));
  std::string text = ";\tJUMP TABLE FOR 68HC05\n";
  text += std::string(";\tCopyright Norvel Software ") + (kTool.date + 7) + "\n";
  text += ";\n";
  const std::string entry(handoff::kJumpEntryPrefix);
  for (std::size_t i = 0; i < n; ++i) text += entry + names_[i].name + ":\n\tjmp\t" + names_[i].name + "\n";
  text += ";\n";
  for (std::size_t i = 0; i < n; ++i)
    text += "\txdef\t" + entry + names_[i].name + "\n\txref\t" + names_[i].name + "\t; " + std::to_string(names_[i].count) + "\n";
  text += "\tend\n";
  return text;
}

int JumpTab::run(std::vector<std::string> words) {
  int rows = 16;
  std::optional<std::string> output;
  const support::OptionDesc options[] = {
      {"n#   maximum number of functions", &rows},
      {"o*   output file name", &output},
      {"v    echo processed file names", &verbose_},
  };
  const std::string program = words.empty() ? "jumptab" : words[0];
  support::parseopts(words, kTool, options);
  support::removeoninterrupt();
  if (words.empty()) {
    // Options without a file do nothing: the usage, as a run without options gives it.
    std::vector<std::string> help = {program, "-help"};
    support::parseopts(help, kTool, options);
  }
  if (!output) {
    err_ << "missing output file name\n";
    return 1;
  }
  input_ = words[0];
  // Files are compared, not names: the program and every listing read stay untouched.
  auto overwrites = [&](const std::string& name) {
    if (!support::samefile(name, *output)) return false;
    err_ << "output file " << *output << " would overwrite an input\n";
    return true;
  };
  if (overwrites(input_)) return 1;
  // A failed run leaves no table behind, neither half-written nor old, so that make never
  // takes it for the result of this run.
  auto failed = [&] {
    support::removeoldoutput(*output);
    return 1;
  };

  if (!File(std::fopen(input_.c_str(), "rb"))) {
    err_ << objfile::cantopen(input_) << "\n";
    return failed();
  }
  if (support::pathkind(input_) != support::PathKind::file) {
    err_ << objfile::cantopen(input_) << ": not a regular file\n";
    return failed();
  }
  if (!readmodules()) return failed();
  for (const auto& module : modules_)
    if (overwrites(listingname(module))) return 1;
  for (const auto& module : modules_)
    if (!scanlisting(module)) return failed();
  out_.flush();
  if (!out_) {
    err_ << "can't write standard output\n";
    return failed();
  }

  if (names_.empty()) {
    for (const auto& listing : unread_) err_ << objfile::cantopen(listing) << "\n";
    err_ << "empty table\n";
    return failed();
  }
  support::OutputFile table;
  if (!table.open(*output, false, {input_})) {
    err_ << "can't create " << *output << "\n";
    return failed();
  }
  table.write(tabletext(rows));
  if (!table.commit()) {  // a full disk leaves no half-written table behind
    err_ << "can't create " << *output << "\n";
    return failed();
  }
  return 0;
}

}  // namespace jumptab
