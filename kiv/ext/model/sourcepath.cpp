// The merge and element test of the path exports.
#include "kiv/ext/model/sourcepath.h"

namespace kiv::ext {

std::string mergepath(std::string_view path, std::string_view text) {
  // The leading bar is tested first, so a text with bars at both ends is appended: "a" and "|b|"
  // give "a|b|".
  if (text.starts_with('|')) return std::string(path) + std::string(text);
  if (text.ends_with('|')) return std::string(text) + std::string(path);
  return std::string(text);
}

bool pathhaselement(std::string_view path, std::string_view folder) {
  std::size_t at = 0;
  while (at <= path.size()) {
    // Steps over the bar where the last pass stopped, without which the loop would not advance; a
    // leading bar goes too, so "|a" yields only "a".
    if (at < path.size() && path[at] == '|') ++at;
    std::size_t end = path.find('|', at);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(at, end - at) == folder) return true;
    if (end == path.size()) break;
    at = end;
  }
  return false;
}

}  // namespace kiv::ext
