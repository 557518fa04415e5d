// The remembered load names, the recent-file list and the load command line.
#include "kiv/gui/model/recent.h"

#include "kiv/res/resource.h"

namespace kiv::shell {

namespace {

// Keeps the recent-file list and the last load in a Profile, and makes the texts that loading
// needs. Each list entry is stored under its position, which keyof turns from a 0-based index into
// a key counted from 1. pushrecentfile reads the old list through recentfiles, then rewrites the
// slots in one batch, so the file is saved once. Names over kLongestPath are refused on reading
// and on writing.
constexpr char kFiles[] = "Files";
constexpr char kLoad[] = "Load";

std::string keyof(int index) { return std::to_string(index + 1); }

}  // namespace

std::vector<std::string> recentfiles(const Profile& p) {
  std::vector<std::string> names;
  for (int i = 0; i < kRecentFiles; ++i) {
    std::optional<std::string> name = p.name(kFiles, keyof(i), kLongestPath);
    if (!name || name->empty()) break;
    names.push_back(std::move(*name));
  }
  return names;
}

bool pushrecentfile(Profile& p, std::string_view name) {
  if (name.empty() || name.size() > kLongestPath) return false;
  std::vector<std::string> kept;
  // From A, B, C, D, E, pushing C gives C, A, B, D, E, and pushing F gives F, A, B, C, D: the size
  // test drops the oldest.
  for (std::string& old : recentfiles(p))
    if (old != name && kept.size() < kRecentFiles - 1) kept.push_back(std::move(old));
  Profile::Batch batch(p);
  p.set(kFiles, keyof(0), name);
  // Slot 0 holds the new name, so kept[0] goes to index 1, key "2".
  for (std::size_t i = 0; i < kept.size(); ++i) p.set(kFiles, keyof(static_cast<int>(i) + 1), kept[i]);
  // An entry behind an empty key was not in the list; it must not join it now.
  for (int i = static_cast<int>(kept.size()) + 1; i < kRecentFiles; ++i)
    if (p.has(kFiles, keyof(i))) p.set(kFiles, keyof(i), "");
  return batch.commit();
}

std::string recentfileof(const Profile& p, int id) {
  // CM_RECENTFILE1 maps to key "1". The key is read directly, so an entry behind a gap in the list
  // is still found.
  return p.name(kFiles, std::to_string(id - CM_RECENTFILE1 + 1), kLongestPath).value_or("ERROR.C");
}

std::string recentmenutext(int index, std::string_view name) {
  return "&" + keyof(index) + " " + std::string(name);
}

void rememberload(Profile& p, std::string_view name, int filterindex) {
  SplitPath split = splitchosenpath(name);
  Profile::Batch batch(p);
  p.set(kLoad, "File", split.name);
  p.set(kLoad, "Directory", split.dir);
  // An index outside 0 to 9 is stored as "0", since the value is a single digit.
  p.set(kLoad, "Index", std::string(1, static_cast<char>('0' + (filterindex >= 0 && filterindex <= 9 ? filterindex : 0))));
}

std::string initialdirectory(const Profile& p) {
  return initialfolder(p.name(kLoad, "Directory", kLongestPath).value_or(""));
}

std::string initialfile(const Profile& p) { return p.name(kLoad, "File", kLongestPath).value_or(""); }

std::optional<std::string> loadcommand(std::string_view name) {
  if (name.empty() || name.size() > kLongestPath || name.find_first_of("\r\n") != std::string_view::npos)
    return std::nullopt;
  return "load " + std::string(name);
}

std::optional<std::string> starttext(std::string_view typed) {
  if (typed.empty()) return std::nullopt;
  // The limit counts bytes, and a shorter text is kept whole.
  return std::string(typed.substr(0, kStartTextMax));
}

}  // namespace kiv::shell
