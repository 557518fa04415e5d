// The remembered load names, the recent-file list and the load command line.
#include "kiv/gui/model/recent.h"

namespace kiv::shell {

namespace {

constexpr char kFiles[] = "Files";
constexpr char kLoad[] = "Load";

std::string keyOf(int index) { return std::to_string(index + 1); }

}  // namespace

std::vector<std::string> recentFiles(const Profile& p) {
  std::vector<std::string> names;
  for (int i = 0; i < kRecentFiles; ++i) {
    std::optional<std::string> name = p.name(kFiles, keyOf(i), kLongestPath);
    if (!name || name->empty()) break;
    names.push_back(std::move(*name));
  }
  return names;
}

bool pushRecentFile(Profile& p, std::string_view name) {
  if (name.empty() || name.size() > kLongestPath) return false;
  std::vector<std::string> kept;
  for (std::string& old : recentFiles(p))
    if (old != name && kept.size() < kRecentFiles - 1) kept.push_back(std::move(old));
  Profile::Batch batch(p);
  p.set(kFiles, keyOf(0), name);
  for (std::size_t i = 0; i < kept.size(); ++i) p.set(kFiles, keyOf(static_cast<int>(i) + 1), kept[i]);
  // An entry behind an empty key was not in the list; it must not join it now.
  for (int i = static_cast<int>(kept.size()) + 1; i < kRecentFiles; ++i)
    if (p.has(kFiles, keyOf(i))) p.set(kFiles, keyOf(i), "");
  return batch.commit();
}

std::string recentFileOf(const Profile& p, int id) {
  return p.name(kFiles, std::to_string(id - 179), kLongestPath).value_or("ERROR.C");
}

std::string recentMenuText(int index, std::string_view name) {
  return "&" + keyOf(index) + " " + std::string(name);
}

void rememberLoad(Profile& p, std::string_view name, int filterIndex) {
  SplitPath split = splitChosenPath(name);
  Profile::Batch batch(p);
  p.set(kLoad, "File", split.name);
  p.set(kLoad, "Directory", split.dir);
  p.set(kLoad, "Index", std::string(1, static_cast<char>('0' + (filterIndex >= 0 && filterIndex <= 9 ? filterIndex : 0))));
}

std::string initialDirectory(const Profile& p) {
  return initialFolder(p.name(kLoad, "Directory", kLongestPath).value_or(""));
}

std::string initialFile(const Profile& p) { return p.name(kLoad, "File", kLongestPath).value_or(""); }

std::optional<std::string> loadCommand(std::string_view name) {
  if (name.empty() || name.size() > kLongestPath || name.find_first_of("\r\n") != std::string_view::npos)
    return std::nullopt;
  return "load " + std::string(name);
}

std::optional<std::string> startText(std::string_view typed) {
  if (typed.empty()) return std::nullopt;
  return std::string(typed.substr(0, kStartTextMax));
}

}  // namespace kiv::shell
