// The files of a run of several sources: what each source, or the run itself, reads and
// writes, and the clashes among them.
//
// No output of a run may replace a file the run reads, nor land in a file another output of
// the run writes: the first would be lost to the run, the second to the user. cc05 and ca05
// gather their runs' files here, and each refuses the clashes in its own words. Each name is
// made a key once (`pathkey`, process.h: by any spelling, a link, or a link to a file not made
// yet, one file is one key) and the keys meet in a table, so that a run of many files costs
// what its files cost one by one.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace support {

class RunFiles {
 public:
  // The owner of the run's own files, which belong to no one source (a configuration file, an
  // include path list, an assembler's header).
  static constexpr std::size_t kRun = static_cast<std::size_t>(-1);

  struct File {
    std::size_t source;  // the source it belongs to, or kRun
    std::size_t item;    // the caller's number for it (which output of its source)
    const char* role;    // what it is, for messages: "object", "header", ...
    std::string path;    // as given
    bool written;        // an output, else a file read
    std::size_t order;   // the order in which the files were added
  };
  // An output and another file of its key: a file read, or an output added before it.
  struct Clash {
    const File* output;
    const File* other;
  };

  // A file that `source` reads; passed over when that owner has it already, by that name or
  // another name of it.
  void read(std::size_t source, const char* role, const std::string& path);
  // A file that `source` writes.
  void write(std::size_t source, const char* role, const std::string& path, std::size_t item = 0);
  // The files whose key is `key`, in the order they were added.
  std::span<const File* const> withkey(const std::string& key) const;
  // The first file read whose key is `key`, if any.
  const File* findread(const std::string& key) const;
  // Every output with each file read of its key and each output of its key added before it, in
  // the order of the outputs, then of the others.
  std::vector<Clash> clashes() const;

 private:
  const File& add(std::size_t source, std::size_t item, const char* role, const std::string& path, bool written,
                  std::string key);

  std::deque<File> files_;
  std::unordered_map<std::string, std::vector<const File*>> bykey_;
  std::unordered_set<std::string> reads_;  // owner and name, owner and key of each file read
};

}  // namespace support
