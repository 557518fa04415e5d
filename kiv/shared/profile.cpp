// Profile files: parsing into sections and lines, lookups without regard to case, and
// writing the whole file through a temporary that replaces it.
#include "kiv/shared/profile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "kiv/base/numtext.h"

namespace kiv::shell {

namespace {

// Keeps a settings file in memory as sections of lines and merges this program's changes with what
// others write to the file. Lookups first call sync, which rereads the file when its stamp differs
// from the one last seen. set and remove queue a change in unwritten_, apply it in memory and call
// flush, which rereads the file, replays the queue and saves. A Batch holds flush back until its
// commit. The first entry of sections_ is nameless and holds the lines before any header.
bool samename(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

Profile::Profile(std::string path) : path_(std::move(path)) {}

bool Profile::load() {
  if (!path_.empty()) return reread();
  // With no file to read, only changes still waiting in the queue are put back.
  sections_.clear();
  for (const Change& c : unwritten_) apply(c);
  return true;
}

Profile::Stamp Profile::stamp() const {
  Stamp st;
  if (path_.empty()) return st;
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(path_, ec);
  // A missing file keeps the default stamp, so while it stays missing sync finds no difference and
  // rereads nothing.
  if (ec || !std::filesystem::is_regular_file(status)) return st;
  st.exists = true;
  st.size = std::filesystem::file_size(path_, ec);
  st.time = std::filesystem::last_write_time(path_, ec).time_since_epoch().count();
  return st;
}

// The file as it is now, with the changes not yet written applied to it.
bool Profile::reread() const {
  bool ok = true;
  std::string text;
  // The stamp is taken before reading: if the file changes meanwhile, the next sync sees a
  // different stamp and reads again.
  seen_ = stamp();
  std::ifstream in(path_, std::ios::binary);
  if (in) {
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  } else {
    std::error_code ec;
    // A file that does not exist counts as an empty profile; one that exists but cannot be opened
    // is a failure.
    ok = !std::filesystem::exists(path_, ec);
  }
  parsetext(text);
  for (const Change& c : unwritten_) apply(c);
  return ok;
}

void Profile::sync() const {
  if (!path_.empty() && stamp() != seen_) reread();
}

void Profile::parse(std::string_view text) { parsetext(text); }

// file = { "[" name "]" | key "=" value | other } , one a line
void Profile::parsetext(std::string_view text) const {
  sections_.clear();
  // This entry must stand first even when the text opens with a header, since the lookups pass
  // over a nameless first section.
  sections_.push_back(Section{});
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view line = trim(raw);
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string_view::npos) {
      sections_.push_back(Section{std::string(trim(line.substr(1, line.find(']') - 1))), {}});
      continue;
    }
    std::size_t eq = line.find('=');
    // Only the first '=' divides, so "a=b=c" is key a with value "b=c". A line starting with ';'
    // or '=' is no setting and is kept below without a key, so that text() writes it back.
    if (eq != std::string_view::npos && eq > 0 && line.front() != ';') {
      sections_.back().lines.push_back(
          Line{std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1)))});
    } else {
      sections_.back().lines.push_back(Line{{}, std::string(trim(raw))});
    }
  }
}

std::string Profile::text() const {
  sync();
  std::string out;
  for (const Section& s : sections_) {
    // Comparing addresses tells the nameless first entry, which has no header, from a section read
    // from "[]", which gets its header back.
    if (!s.name.empty() || &s != &sections_.front()) out += "[" + s.name + "]\n";
    for (const Line& l : s.lines) out += l.key.empty() ? l.value + "\n" : l.key + "=" + l.value + "\n";
  }
  return out;
}

bool Profile::save() const {
  if (path_.empty()) return true;
  // Written beside the file and renamed over it: the old file stays whole on any failure.
  const std::string temp = path_ + ".new";
  {
    // The inner block closes the stream before the rename, which on Windows would fail while the
    // file is open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text();
    out.flush();
    // Flushing first brings a write error, such as a full disk, to light before the old file is
    // replaced.
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path_, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// The earliest match wins, and further sections of the same name are searched too. The pointer
// leads into sections_, so it must not be used after a reread or a change.
const Profile::Line* Profile::find(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!samename(s.name, section) || (s.name.empty() && &s == &sections_.front())) continue;
    for (const Line& l : s.lines)
      if (!l.key.empty() && samename(l.key, key)) return &l;
  }
  return nullptr;
}

Profile::Section* Profile::section(std::string_view name) const {
  for (Section& s : sections_)
    if (samename(s.name, name) && !(s.name.empty() && &s == &sections_.front())) return &s;
  // Keeps the first place for the nameless entry when nothing has been loaded yet; a section added
  // there under an empty name would not be found again.
  if (sections_.empty()) sections_.push_back(Section{});
  sections_.push_back(Section{std::string(name), {}});
  return &sections_.back();
}

std::string Profile::get(std::string_view section, std::string_view key,
                         std::string_view fallback, std::size_t limit) const {
  sync();
  const Line* l = find(section, key);
  std::string_view v = l ? std::string_view(l->value) : fallback;
  // The limit cuts the fallback as well as a stored value.
  return std::string(v.substr(0, limit));
}

std::optional<std::string> Profile::name(std::string_view section, std::string_view key,
                                         std::size_t limit) const {
  sync();
  const Line* l = find(section, key);
  // Too long a value is refused here, where get would cut it: "ICONIC" with limit 4 is nullopt
  // here and "ICON" there.
  if (!l || l->value.size() > limit) return std::nullopt;
  return l->value;
}

bool Profile::has(std::string_view section, std::string_view key) const {
  sync();
  return find(section, key) != nullptr;
}

std::int32_t Profile::number(std::string_view section, std::string_view key,
                             std::int32_t fallback) const {
  sync();
  const Line* l = find(section, key);
  // The fallback serves only a missing key; a value that is present, even an empty one, goes to
  // txttol.
  if (!l) return fallback;
  std::int32_t value = 0;
  kiv::txttol(l->value, value, 1);
  return value;
}

char Profile::first(std::string_view section, std::string_view key,
                    std::string_view fallback) const {
  sync();
  const Line* l = find(section, key);
  std::string_view v = l ? std::string_view(l->value) : fallback;
  // A key with an empty value gives '\0' and not the fallback's first character.
  return v.empty() ? '\0' : v.front();
}

bool Profile::set(std::string_view section, std::string_view key, std::string_view value) {
  // The change stays queued if the write fails, so the next flush tries it again, and reads see it
  // meanwhile.
  unwritten_.push_back({std::string(section), std::string(key), std::string(value)});
  apply(unwritten_.back());
  return flush();
}

bool Profile::remove(std::string_view section, std::string_view key) {
  // Removing a key that is not there succeeds without writing the file.
  if (!find(section, key)) return true;
  unwritten_.push_back({std::string(section), std::string(key), std::nullopt});
  apply(unwritten_.back());
  return flush();
}

void Profile::apply(const Change& c) const {
  // A change without a value is a removal; it searches in the same order as find, so it erases the
  // line that find would return.
  if (!c.value) {
    for (Section& s : sections_) {
      if (!samename(s.name, c.section) || (s.name.empty() && &s == &sections_.front())) continue;
      for (auto it = s.lines.begin(); it != s.lines.end(); ++it)
        if (!it->key.empty() && samename(it->key, c.key)) {
          s.lines.erase(it);
          // Returning at once matters, as the erase has made the iterator invalid.
          return;
        }
    }
    return;
  }
  // section() adds the section if it is missing, so the pointer is not null.
  Section* s = this->section(c.section);
  for (Line& l : s->lines) {
    if (!l.key.empty() && samename(l.key, c.key)) {
      l.value = *c.value;
      return;
    }
  }
  // A new key goes after the section's last setting, before trailing blank lines.
  auto at = s->lines.end();
  while (at != s->lines.begin() && std::prev(at)->key.empty() && std::prev(at)->value.empty()) --at;
  s->lines.insert(at, Line{c.key, *c.value});
}

// Writes what the file holds now with the changes not yet written applied, so that what
// others wrote since it was read stays.
bool Profile::flush() {
  if (holds_ > 0) {
    // Marks that a write is owed, which commit looks for when the last hold ends.
    pending_ = true;
    return true;
  }
  if (path_.empty()) {
    unwritten_.clear();
    return true;
  }
  reread();
  if (!save()) return false;
  // The queue is emptied only after a successful save.
  unwritten_.clear();
  // Taking the stamp of our own write keeps the next sync from rereading it.
  seen_ = stamp();
  return true;
}

bool Profile::Batch::commit() {
  if (done_) return true;
  done_ = true;
  // The hold is released on the left so that it happens in either case. With nested batches only
  // the last one to commit writes, and only if a change was held back.
  if (--profile_.holds_ > 0 || !profile_.pending_) return true;
  profile_.pending_ = false;
  return profile_.flush();
}

}  // namespace kiv::shell
