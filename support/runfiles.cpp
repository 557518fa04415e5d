// The files of a run: each name's key made once, the keys met in a table.
#include "support/runfiles.h"

#include <algorithm>

#include "support/process.h"

namespace support {

namespace {

// An owner and a name ('n'), or an owner and a key ('k'), as one text: a NUL is in no name.
std::string owned(std::size_t source, char what, const std::string& text) {
  std::string owner = std::to_string(source);
  owner += '\0';
  owner += what;
  return owner + text;
}

}  // namespace

const RunFiles::File& RunFiles::add(std::size_t source, std::size_t item, const char* role, const std::string& path,
                                    bool written, std::string key) {
  files_.push_back({source, item, role, path, written, files_.size()});
  bykey_[std::move(key)].push_back(&files_.back());
  return files_.back();
}

void RunFiles::read(std::size_t source, const char* role, const std::string& path) {
  if (!reads_.insert(owned(source, 'n', path)).second) return;
  std::string key = pathkey(path);
  if (!reads_.insert(owned(source, 'k', key)).second) return;
  add(source, 0, role, path, false, std::move(key));
}

void RunFiles::write(std::size_t source, const char* role, const std::string& path, std::size_t item) {
  add(source, item, role, path, true, pathkey(path));
}

std::span<const RunFiles::File* const> RunFiles::withkey(const std::string& key) const {
  auto found = bykey_.find(key);
  if (found == bykey_.end()) return {};
  return found->second;
}

const RunFiles::File* RunFiles::findread(const std::string& key) const {
  for (const File* file : withkey(key))
    if (!file->written) return file;
  return nullptr;
}

std::vector<RunFiles::Clash> RunFiles::clashes() const {
  std::vector<Clash> clashes;
  for (const auto& [key, group] : bykey_)
    for (const File* output : group) {
      if (!output->written) continue;
      for (const File* other : group)
        if (!other->written || other->order < output->order) clashes.push_back({output, other});
    }
  std::sort(clashes.begin(), clashes.end(), [](const Clash& a, const Clash& b) {
    return a.output->order != b.output->order ? a.output->order < b.output->order : a.other->order < b.other->order;
  });
  return clashes;
}

}  // namespace support
