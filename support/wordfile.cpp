// Word files (configuration and include-path list files) and path lists.
//
// A line is scanned twice, as the format asks: once to see whether it holds a word at all
// (comment-only and blank lines are dropped), then to split it. Lines are bounded: one longer
// than kMaxWordLine characters is refused with its line number rather than cut.
#include "support/wordfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/process.h"

namespace support {

namespace {

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Counts the words of a line, cutting it at a comment.
int countwords(std::string& line) {
  int count = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && isblank(line[i])) ++i;
    if (i == line.size()) return count;
    if (line[i] == '#') {
      line.resize(i);
      return count;
    }
    ++count;
    if (line[i] == '"' || line[i] == '\'') {
      std::size_t close = line.find(line[i], i + 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      while (i < line.size() && !isblank(line[i])) ++i;
    }
  }
}

}  // namespace

std::optional<std::string> readwords(const std::string& path, std::vector<FileWord>& words) {
  // Read with the C library: the C++ streams would set up their locale at every start of
  // every program linked with this file.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return "can't open file " + path;
  std::string all;
  char buffer[4096];
  // A line that is already too long, or a file too large, ends the reading at once: the name
  // may give bytes without end.
  std::size_t linestart = 0;
  int lines = 1;
  std::optional<std::string> refused;
  for (std::size_t n; !refused && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    std::size_t from = all.size();
    all.append(buffer, n);
    for (std::size_t at = all.find('\n', from); at != std::string::npos; at = all.find('\n', at + 1)) {
      linestart = at + 1;
      ++lines;
    }
    // Only surely too long here (a CR before the newline is not counted): the exact test is below.
    if (all.size() - linestart > static_cast<std::size_t>(kMaxWordLine) + 1)
      refused = "line " + std::to_string(lines) + " too long in file " + path;
    else if (all.size() > kMaxWordFile)
      refused = "file " + path + " too large";
  }
  std::fclose(in);
  if (refused) return refused;

  struct Line {
    std::string text;
    int number;
  };
  std::vector<Line> kept;
  int total = 0;
  std::size_t at = 0;
  for (int number = 1; at < all.size(); ++number) {
    std::size_t end = all.find('\n', at);
    bool last = end == std::string::npos;  // a last line without its newline
    if (last) end = all.size();
    std::string line = all.substr(at, end - at);
    at = last ? end : end + 1;
    // Text mode on every host: CR LF is one newline, counted once.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t length = line.size() + (last ? 0 : 1);
    if (length > static_cast<std::size_t>(kMaxWordLine))
      return "line " + std::to_string(number) + " too long in file " + path;
    int count = countwords(line);
    if (count == 0) continue;
    total += count;
    kept.push_back({line, number});
  }
  if (total == 0) return "no command found in " + path;

  std::vector<FileWord> result;
  for (const auto& [text, number] : kept) {
    std::size_t i = 0;
    for (;;) {
      while (i < text.size() && isblank(text[i])) ++i;
      if (i == text.size()) break;
      char quote = text[i];
      if (quote == '"' || quote == '\'') {
        std::size_t close = text.find(quote, i + 1);
        if (close == std::string::npos) return std::string("unmatched ") + quote + " in: " + text;
        result.push_back({text.substr(i + 1, close - i - 1), number});
        i = close + 1;
      } else {
        std::size_t end = i;
        while (end < text.size() && !isblank(text[end])) ++end;
        result.push_back({text.substr(i, end - i), number});
        i = end;
      }
    }
  }
  words = std::move(result);
  return std::nullopt;
}

void addfilewords(CountdownTable& table, const std::string& path) {
  std::vector<FileWord> words;
  if (auto message = readwords(path, words)) {
    if ((*message)[0] != 'c' && (*message)[0] != 'n') std::fputs((*message + "\n").c_str(), stdout);
    return;
  }
  for (auto& word : words) {
    if (table.full()) growtable(table);
    table.insert(std::move(word));
  }
}

namespace {

std::string withouttrailingsep(std::string path) {
  if (!path.empty() && ispathsep(path.back())) path.pop_back();
  return path;
}

}  // namespace

std::vector<std::string> pathlistfiles(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& entry : paths) {
    std::string path = withouttrailingsep(entry);
    if (pathkind(path) == PathKind::file) files.push_back(std::move(path));
  }
  return files;
}

std::vector<std::string> pathlistfiles(const CountdownTable& table) {
  std::vector<std::string> paths;
  for (int i = 0; i < table.size(); ++i) paths.push_back(table[i].text);
  return pathlistfiles(paths);
}

CountdownTable expandpaths(CountdownTable& table) {
  CountdownTable result(table.capacity());
  for (int i = 0; i < table.size(); ++i) {
    std::string& path = table[i].text;
    if (!path.empty() && ispathsep(path.back())) path.pop_back();
    switch (pathkind(path)) {
      case PathKind::file:
        addfilewords(result, path);
        break;
      case PathKind::directory:
        if (result.full()) growtable(result);
        result.insert({path, 0});
        break;
      default:
        break;  // missing or special: dropped without a message
    }
  }
  return result;
}

std::vector<std::string> envpathentries(const char* name) {
  std::vector<std::string> paths;
  const char* value = std::getenv(name);
  if (!value) return paths;
  std::string_view rest = value;
  for (;;) {
    std::size_t end = rest.find_first_of(kPathListSeparators);
    std::string piece(rest.substr(0, end));
    if (!piece.empty() && piece.back() == '\\') piece.pop_back();
    paths.push_back(std::move(piece));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return paths;
}

void envpaths(CountdownTable& table, const char* name) {
  for (std::string& piece : envpathentries(name)) {
    if (table.full()) {
      std::fflush(stdout);
      std::fputs("too many pathnames\n", stderr);
      stop(1);
    }
    table.insert({std::move(piece), 0});
  }
}

}  // namespace support
