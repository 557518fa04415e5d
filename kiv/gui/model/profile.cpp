// Profile files: parsing into sections and lines, lookups without regard to case, and
// writing the whole file through a temporary that replaces it.
#include "kiv/gui/model/profile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "kiv/base/numtext.h"

namespace kiv::shell {

namespace {

// Holds a settings file in memory as ordered sections of ordered lines and writes it back whole.
// Lookups go through find, while set and remove change sections_ and then call flush, which saves
// at once unless a Batch is open. holds_ counts the open batches and pending_ records that a
// change is waiting for the last commit. Names are compared with ASCII letters folded. Lines
// before the first header sit in a nameless first section, which find and section pass over.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Dropping '\r' makes CRLF files parse like LF ones; text() then writes "\n" alone.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

Profile::Profile(std::string path) : path_(std::move(path)) {}

bool Profile::load() {
  sections_.clear();
  // With an empty path the profile lives in memory: load and save both succeed without touching a
  // file.
  if (path_.empty()) return true;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    std::error_code ec;
    // A file that does not exist counts as an empty profile, while one that exists but cannot be
    // opened is a failure.
    return !std::filesystem::exists(path_, ec);
  }
  std::ostringstream all;
  all << in.rdbuf();
  parse(all.str());
  return true;
}

// file = { "[" name "]" | key "=" value | other } , one a line
void Profile::parse(std::string_view text) {
  sections_.clear();
  // Gives lines ahead of the first header a place, so sections_.back() below is valid from the
  // start.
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
    // Comments, lines starting with '=' and lines without one are kept with an empty key, so
    // saving writes them back in place.
    if (eq != std::string_view::npos && eq > 0 && line.front() != ';') {
      // The first '=' splits the line: "a = b = c" gives key "a" and value "b = c".
      sections_.back().lines.push_back(
          Line{std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1)))});
    } else {
      sections_.back().lines.push_back(Line{{}, std::string(trim(raw))});
    }
  }
}

std::string Profile::text() const {
  std::string out;
  for (const Section& s : sections_) {
    // Just the first section goes without a header when nameless; a later one came from "[]" or a
    // set with an empty section name and needs it to be parsed the same way again.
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
    // The enclosing braces close the stream before the rename, which Windows can refuse while the
    // file is open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text();
    out.flush();
    // Checked after the flush, so that a write error still held back by buffering, such as a full
    // disk, stops the rename.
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

const Profile::Line* Profile::find(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!sameName(s.name, section) || (s.name.empty() && &s == &sections_.front())) continue;
    // The first match wins, and the search goes on through later sections of the same name.
    for (const Line& l : s.lines)
      if (!l.key.empty() && sameName(l.key, key)) return &l;
  }
  return nullptr;
}

Profile::Section* Profile::section(std::string_view name) {
  for (Section& s : sections_)
    if (sameName(s.name, name) && !(s.name.empty() && &s == &sections_.front())) return &s;
  // The nameless section must stay in front, because the tests on sections_.front() rely on it.
  // This matters for a profile that was not parsed.
  if (sections_.empty()) sections_.push_back(Section{});
  sections_.push_back(Section{std::string(name), {}});
  // The pointer is good until another section is added, since the vector may then move its
  // elements.
  return &sections_.back();
}

std::string Profile::get(std::string_view section, std::string_view key,
                         std::string_view fallback, std::size_t limit) const {
  const Line* l = find(section, key);
  std::string_view v = l ? std::string_view(l->value) : fallback;
  return std::string(v.substr(0, limit));
}

std::optional<std::string> Profile::name(std::string_view section, std::string_view key,
                                         std::size_t limit) const {
  const Line* l = find(section, key);
  // Too long is answered like missing, whereas get cuts the value to its limit.
  if (!l || l->value.size() > limit) return std::nullopt;
  return l->value;
}

bool Profile::has(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

std::int32_t Profile::number(std::string_view section, std::string_view key,
                             std::int32_t fallback) const {
  const Line* l = find(section, key);
  if (!l) return fallback;
  // The fallback serves a missing key. For one that is present the result starts at 0 and is
  // whatever txttol leaves there.
  std::int32_t value = 0;
  kiv::txttol(l->value, value, 1);
  return value;
}

char Profile::first(std::string_view section, std::string_view key,
                    std::string_view fallback) const {
  const Line* l = find(section, key);
  std::string_view v = l ? std::string_view(l->value) : fallback;
  // A key present with an empty value gives '\0', not the fallback.
  return v.empty() ? '\0' : v.front();
}

bool Profile::set(std::string_view section, std::string_view key, std::string_view value) {
  // This is the first section of that name, made if absent. A key found just in a later namesake
  // is added here, where find looks first, so the new value is the one read.
  Section* s = this->section(section);
  bool found = false;
  for (Line& l : s->lines) {
    if (!l.key.empty() && sameName(l.key, key)) {
      l.value = std::string(value);
      found = true;
      break;
    }
  }
  if (!found) {
    // A new key goes after the section's last setting, before trailing blank lines.
    auto at = s->lines.end();
    // Comment lines have a value and stop the walk, so the new key lands after them.
    while (at != s->lines.begin() && std::prev(at)->key.empty() && std::prev(at)->value.empty())
      --at;
    s->lines.insert(at, Line{std::string(key), std::string(value)});
  }
  return flush();
}

bool Profile::remove(std::string_view section, std::string_view key) {
  for (Section& s : sections_) {
    if (!sameName(s.name, section)) continue;
    for (auto it = s.lines.begin(); it != s.lines.end(); ++it) {
      if (!it->key.empty() && sameName(it->key, key)) {
        // One line goes per call, and returning at once avoids using the iterator that erase made
        // invalid.
        s.lines.erase(it);
        return flush();
      }
    }
  }
  // Removing a missing key succeeds without writing the file.
  return true;
}

bool Profile::flush() {
  if (holds_ > 0) {
    pending_ = true;
    // True here means the change is held in memory; a failed write shows up at commit.
    return true;
  }
  return save();
}

bool Profile::Batch::commit() {
  // A repeated commit must not lower holds_ again, or it would end another batch's hold.
  if (done_) return true;
  done_ = true;
  // With two batches open, the inner commit takes holds_ from 2 to 1 and returns true unsaved; the
  // outer takes it to 0 and saves, if something was set.
  if (--profile_.holds_ > 0 || !profile_.pending_) return true;
  profile_.pending_ = false;
  return profile_.save();
}

}  // namespace kiv::shell
