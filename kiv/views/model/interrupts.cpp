// The interrupt list file read into entries.
#include "kiv/views/model/interrupts.h"

#include <cstdio>
#include <cstdlib>

namespace kiv::views {

namespace {

// The file's lines as the reader takes them: pieces of at most 254 characters, each with
// the line end that closed it when there was one.
std::vector<std::string_view> pieces(std::string_view bytes) {
  std::vector<std::string_view> out;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::size_t n = end == std::string_view::npos ? bytes.size() : end + 1;
    n = std::min(n, kInterruptPiece);
    out.push_back(bytes.substr(0, n));
    bytes.remove_prefix(n);
  }
  return out;
}

bool counted(std::string_view line) {
  return !line.empty() && line[0] != '\0' && line[0] != ';' && line[0] != '\n' && line[0] != '\r';
}

}  // namespace

std::optional<std::vector<InterruptEntry>> parseinterrupts(std::string_view bytes) {
  std::vector<InterruptEntry> out;
  for (std::string_view line : pieces(bytes)) {
    if (!counted(line)) continue;
    if (out.size() == kMaxInterrupts) return std::nullopt;
    std::string text(line.substr(0, line.find_first_of("\r\n")));
    text = text.substr(0, text.find('\0'));
    char* rest = nullptr;
    InterruptEntry e;
    e.number = static_cast<std::uint32_t>(std::strtoll(text.c_str(), &rest, 0));
    std::size_t at = static_cast<std::size_t>(rest - text.c_str());
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    e.description = text.substr(at);
    out.push_back(std::move(e));
  }
  return out;
}

std::string interruptline(const InterruptEntry& e) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%x ", static_cast<unsigned>(e.number));
  return number + e.description;
}

}  // namespace kiv::views
