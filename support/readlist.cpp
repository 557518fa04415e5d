// The read list: where a pass may write it, writing it, and reading it back.
#include "support/readlist.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "support/handoff.h"
#include "support/outputfile.h"
#include "support/process.h"

namespace support {

std::optional<std::string> readlistrequest() {
  const char* value = std::getenv(handoff::kReadListVariable);
  if (!value || !*value) return std::nullopt;
  std::string path = value;
  namespace fs = std::filesystem;
  std::error_code error;
  // The file cc05 made for the list and nothing else: one that holds bytes is not it.
  fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::is_regular_file(status) || fs::file_size(path, error) != 0 || error) return std::nullopt;
  std::size_t sep = lastpathsep(path);
  if (sep == std::string::npos || !heldprivatedir(path.substr(0, sep))) return std::nullopt;
  // The run's lock is empty too: a list written there would take the lock's name from the
  // file locked, and the live run's folder would pass for one whose run is gone.
  std::string hold = path.substr(0, sep + 1) + kHoldFileName;
  if (path.substr(sep + 1) == kHoldFileName || samefile(path, hold)) return std::nullopt;
  return path;
}

void writereadlist(const std::vector<std::string>& names, const std::vector<std::string>& inputs,
                   const std::vector<std::string>& outputs) {
  std::optional<std::string> path = readlistrequest();
  if (!path) return;
  const std::string key = pathkey(*path);
  for (const auto* files : {&inputs, &outputs})
    for (const std::string& file : *files)
      if (pathkey(file) == key) return;
  OutputFile list;
  if (!list.open(*path, true, inputs)) return;
  std::unordered_set<std::string> written;
  for (const std::string& name : names)
    if (written.insert(name).second) {
      list.write(name);
      list.put(handoff::kReadListEnd);
    }
  // A list the pass cannot leave leaves cc05 only the checks it makes without.
  list.commit();
}

std::vector<std::string> readreadlist(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find(handoff::kReadListEnd, at);
    if (end == std::string::npos) end = text.size();
    if (end > at) names.push_back(text.substr(at, end - at));
  }
  return names;
}

}  // namespace support
