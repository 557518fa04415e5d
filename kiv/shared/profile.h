// The settings file layer: a profile file read and written by the program itself.
//
// A profile file is text: a line "[Name]" opens a section, and each following line
// "key=value" holds one setting. Section and key names compare without regard to case, so
// [Options] and [OPTIONS] are one section. Blanks around names and values are dropped;
// other lines (comments, blank lines) are kept as they stand when the file is written back.
//
// The debugger keeps everything it remembers in such a file. Every read and write of a
// setting goes through a Profile, on Windows and natively alike, so the tests see the same
// file the program writes. A write goes to the file at once (as the program expects of a
// settings write, unless a Batch holds it); the file is replaced whole through a temporary
// beside it, so a failed write never leaves it half written. Others write the file too (an
// extension keeps its own section in it): a write reads the file afresh and applies the
// changes not yet written to what it holds, so their sections and keys stay, and a read
// sees the file as it is when it changed since it was last read. Reads never fail: a
// missing file or key gives the default. Texts are cut deliberately to the reader's limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::shell {

// The limit of a text read unless a key says otherwise (a buffer of 511 bytes).
inline constexpr std::size_t kProfileText = 510;

class Profile {
 public:
  // A profile over the file at `path`; an empty path keeps it in memory only.
  explicit Profile(std::string path = {});

  // Reads the file (the changes not yet written apply to it); a missing or unreadable file
  // reads as empty. False when it could not be read although it exists.
  bool load();
  // Replaces the contents with `text` (no file access).
  void parse(std::string_view text);
  // The contents as the file holds them.
  std::string text() const;
  // Writes the file now as it is held; false when it cannot be written (the old file then
  // stays whole).
  bool save() const;

  // The value of section/key, or `fallback`; cut to at most `limit` characters.
  std::string get(std::string_view section, std::string_view key, std::string_view fallback,
                  std::size_t limit = kProfileText) const;
  // A file or directory name: nothing when the key is missing or its value is longer than
  // `limit`. A name too long for its field is refused rather than cut, since a cut name
  // would name another file.
  std::optional<std::string> name(std::string_view section, std::string_view key,
                                  std::size_t limit = kProfileText) const;
  // True when the key exists.
  bool has(std::string_view section, std::string_view key) const;
  // The value read as a number in automatic base (0x, 0b, leading 0, decimal), ending at
  // the first character that is not a digit, so a trailing comment is ignored; `fallback`
  // when the key is missing. A value that is not a number reads as 0.
  std::int32_t number(std::string_view section, std::string_view key,
                      std::int32_t fallback) const;
  // The first character of the value (or of `fallback`), 0 for an empty text.
  char first(std::string_view section, std::string_view key, std::string_view fallback) const;

  // Sets section/key (appending the section or key when new) and writes the file. False
  // when the file cannot be written (the setting is kept in memory).
  bool set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key and writes the file; true when nothing had to be written or it was.
  bool remove(std::string_view section, std::string_view key);

  const std::string& path() const { return path_; }

  // Holds the writes made while it lives in memory and writes the file once at its end,
  // so a group of settings (all that SaveSettings writes) reaches the file whole or not at
  // all. Batches nest; the outermost one writes.
  class Batch {
   public:
    explicit Batch(Profile& p) : profile_(p) { ++profile_.holds_; }
    ~Batch() { commit(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch now; false when the file could not be written.
    bool commit();

   private:
    Profile& profile_;
    bool done_ = false;
  };

 private:
  struct Line {
    std::string key;    // empty for a line that is no setting
    std::string value;  // the value, or the whole line when key is empty
  };
  struct Section {
    std::string name;  // empty for the lines before the first section
    std::vector<Line> lines;
  };
  // A setting changed or removed (no value) and not yet written to the file.
  struct Change {
    std::string section, key;
    std::optional<std::string> value;
  };
  // What identifies a version of the file: whether it exists, its size and its time.
  struct Stamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t time = 0;
    bool operator==(const Stamp&) const = default;
  };
  // The sections held are the file as last read, with the changes not yet written: a read
  // may bring them up to date, so they change under const.
  const Line* find(std::string_view section, std::string_view key) const;
  Section* section(std::string_view name) const;
  void parsetext(std::string_view text) const;
  void apply(const Change& c) const;
  bool reread() const;
  void sync() const;  // reread when the file changed since it was read or written
  Stamp stamp() const;
  bool flush();

  std::string path_;
  mutable std::vector<Section> sections_;
  std::vector<Change> unwritten_;
  mutable Stamp seen_;
  int holds_ = 0;         // open batches
  bool pending_ = false;  // a write waits for the end of the batch
};

}  // namespace kiv::shell
