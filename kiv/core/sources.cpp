// The source reader (the `Sources` part): a source file is looked for in each folder of the
// source path in turn, and read forward a line at a time; a line before the one read last
// opens the file again. Only one file is open at a time, closed when another is asked for,
// at its end, and with the part.
#include "kiv/core/sources.h"

#include "kiv/base/messages.h"
#include "kiv/core/debugger.h"
#include "support/process.h"

namespace kiv {
namespace {

constexpr int tabwidth = 4;
// Longest path of a source file: a path entry and the name.
constexpr std::size_t maxpath = 127;

}  // namespace

Sources::~Sources() {
  if (file) std::fclose(file);
}

// The views load their files along the new path. An append to an empty path leaves out the
// bar, which would otherwise end the path at its first element.
void Sources::setpath(std::string_view text) {
  if (text.starts_with('|'))
    sourcepath += sourcepath.empty() ? text.substr(1) : text;
  else if (text.ends_with('|'))
    sourcepath.insert(0, text);
  else
    sourcepath = text;
  d.services.request(GuiRequest::sourcepath, 0);
}

// Calls `take` with the file's name in each folder of the path in turn, until it returns true.
template <class Take>
bool Sources::eachplace(const std::string& filename, Take take) const {
  for (std::size_t start = 0;;) {
    std::size_t bar = sourcepath.find('|', start);
    std::string entry = sourcepath.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    std::string path = entry.empty() || entry.back() == '\\' || entry.back() == '/' ? entry + filename : entry + "/" + filename;
    if (path.size() <= maxpath && take(path)) return true;
    if (bar == std::string::npos) return false;
    start = bar + 1;
  }
}

std::FILE* Sources::open(const std::string& filename, bool binary) {
  std::FILE* found = nullptr;
  eachplace(filename, [&](const std::string& path) { return (found = std::fopen(path.c_str(), binary ? "rb" : "r")) != nullptr; });
  return found;
}

bool Sources::reaches(const std::string& filename, const std::string& target) const {
  if (support::samefile(filename, target)) return true;
  return eachplace(filename, [&](const std::string& path) { return support::samefile(path, target); });
}

std::optional<std::string> Sources::line(const std::string& filename, int number) {
  auto reset = [&] {
    if (file) std::fclose(file);
    file = nullptr;
    name.clear();
    nextline = 1;
    notfound = false;
  };
  if (filename.empty()) {
    reset();
    return std::nullopt;
  }
  if (filename != name || (number != 0 && number < nextline) || (!file && !notfound)) {
    bool wasmissing = notfound && name == filename;
    reset();
    name = filename;
    file = open(filename, false);
    if (!file) {
      notfound = true;
      if (wasmissing) return std::nullopt;
      return msgtext(msgfilenotfound) + ": " + filename;
    }
  }
  if (!file) return std::nullopt;
  auto readline = [&](std::string* out) {
    int ch;
    while ((ch = std::fgetc(file)) != EOF) {
      if (ch == '\n') return true;
      if (!out) continue;
      if (ch == '\t')
        do *out += ' '; while (out->size() % tabwidth);
      else if (ch != '\r')
        *out += static_cast<char>(ch);
    }
    return false;
  };
  while (number != 0 && nextline < number) {
    if (!readline(nullptr)) {
      std::fclose(file);
      file = nullptr;
      return std::nullopt;
    }
    ++nextline;
  }
  std::string text;
  if (!readline(&text)) {
    std::fclose(file);
    file = nullptr;
    return std::nullopt;
  }
  ++nextline;
  return text;
}

}  // namespace kiv
