// Sessions and layouts, the core's side: a session file keeps the loaded program, the source
// path, the window arrangement, the user code events and the monitors; a layout file only the
// arrangement. Both are profile files ("[section]" lines, then "key=value" lines); what a
// session restores is replayed as the command lines a user would type. The placement of the
// frame and its windows belongs to the GUI: here the entries are written with an empty
// rectangle and read only for their presence.
//
// Also `pause`, which waits a number of milliseconds (at most 65,535).
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "kiv/base/numtext.h"
#include "kiv/base/messages.h"
#include "kiv/core/debugger.h"
#include "support/outputfile.h"
#include "support/process.h"

namespace kiv {

using D = Debugger;

namespace {

// Longest value read from a session file.
constexpr std::size_t maxvalue = 1022;
// Sessions loaded one inside another, as many as command files.
constexpr int maxsessions = 16;
// The longest pause, in milliseconds.
constexpr std::int32_t maxpause = 65535;

using Section = std::vector<std::pair<std::string, std::string>>;
using Profile = std::vector<std::pair<std::string, Section>>;

Profile readprofile(std::FILE* file) {
  Profile profile;
  char buffer[2048];
  while (std::fgets(buffer, sizeof buffer, file)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.starts_with("[") && line.find(']') != std::string::npos) {
      profile.push_back({line.substr(1, line.find(']') - 1), {}});
    } else if (std::size_t eq = line.find('='); eq != std::string::npos && !profile.empty()) {
      std::string value = line.substr(eq + 1);
      if (value.size() > maxvalue) value.resize(maxvalue);
      profile.back().second.push_back({line.substr(0, eq), value});
    }
  }
  return profile;
}

std::string lookup(const Profile& profile, std::string_view section, std::string_view key) {
  for (const auto& [name, entries] : profile) {
    if (name != section) continue;
    for (const auto& [k, v] : entries)
      if (k == key) return v;
  }
  return {};
}

}  // namespace

// The user code events as session entries: suspended ones with "/i", counts with "/C:".
std::vector<std::string> D::sessionevents() const {
  std::vector<std::string> lines;
  for (const EventRecord& e : events) {
    if (e.temporary || e.kind != 'B') continue;
    std::string line = e.watch ? "watch " : "break ";
    if (!e.on) line += "/i ";
    if (e.count > 1) line += "/C:" + std::to_string(e.count) + " ";
    line += commandposition(e);
    if (!e.block.empty()) line += " {" + e.block + "}";
    lines.push_back(line);
  }
  return lines;
}

bool D::savesession(const std::string& name, bool session) {
  if (refusedtarget(name)) return false;
  std::string text;
  auto section = [&](const char* title) { text += std::string("[") + title + "]\n"; };
  auto entry = [&](const std::string& key, const std::string& value) { text += key + "=" + value + "\n"; };
  if (session && !progname.empty()) {
    section("Load");
    entry("File", progname);
  }
  section("Options");
  if (session && !sourcepath.empty()) entry("Path", sourcepath);
  entry("Tile", "CASCADE");
  section("Windows");
  entry("Kiv", "YES,0,0,0,0");
  entry("Source", "YES,0,0,0,0");
  for (const char* window : {"Disassembly", "Command", "Stack", "Monitors", "Registers"}) entry(window, "NO");
  if (session) {
    std::vector<std::string> lines = sessionevents();
    if (!lines.empty()) section("Events");
    for (std::size_t i = 0; i < lines.size(); ++i) entry(std::to_string(i + 1), lines[i]);
    if (std::any_of(monitors.begin(), monitors.end(), [](const MonitorRecord& m) { return !m.size; }))
      section("Monitors");
    int n = 0;
    for (const MonitorRecord& m : monitors)
      if (!m.size) entry(std::to_string(++n), monitorcommand(m));
  }
  // Written whole or not at all: an old file stays until the new one is complete.
  support::OutputFile file;
  if (file.open(name, false)) {
    file.write(text);
    if (file.commit()) return true;
  }
  puterror({session ? "Can't Write Session File: " : "Can't Write Layout File: ", name, "\n"});
  return false;
}

bool D::loadsession(const std::string& name, bool session) {
  // A session that loads itself (from its events, say) stops where command files do.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(sessiondepth);
  if (sessiondepth > maxsessions) {
    puterror({name, ": ", msgtext(msgstackoverflow), "\n"});
    return false;
  }
  std::FILE* file = support::pathkind(name) == support::PathKind::file ? std::fopen(name.c_str(), "r") : nullptr;
  if (!file) {
    puterror({session ? "Can't Open Session File: " : "Can't Open Layout File: ", name, "\n"});
    return false;
  }
  Profile profile = readprofile(file);
  std::fclose(file);
  if (lookup(profile, "Windows", "Kiv").empty()) {
    puterror({"File: ", name, " Not a Session file", "\n"});
    return false;
  }
  if (!session) return true;
  if (std::string load = lookup(profile, "Load", "File"); !load.empty()) {
    frames.clear();
    curframe = nullptr;
    doblock(("load " + load).c_str(), 0);
  }
  if (std::string path = lookup(profile, "Options", "Path"); !path.empty())
    doblock(("path \"" + path + "\"").c_str(), 0);
  for (const char* kind : {"Events", "Monitors"})
    for (int n = 1;; ++n) {
      std::string line = lookup(profile, kind, std::to_string(n));
      if (line.empty()) break;
      doblock(line.c_str(), std::strcmp(kind, "Events") == 0 ? 1 : 0);
    }
  return true;
}

// session = ("session" | "layout") {"/" ("s" | "l")} name
const char* D::sessioncmd(const char* p, bool session) {
  bool save = true;
  p = skipblanks(p);
  while (*p == '/') {
    for (++p; static_cast<unsigned char>(*p) >= 33 && *p != 127 && *p != ':' && *p != ';'; ++p) {
      if ((*p | 0x20) == 's') {
        save = true;
      } else if ((*p | 0x20) == 'l') {
        save = false;
      } else {
        puterror({" Unknown Option ", p, "\n"});
        return empty;
      }
    }
    p = skipblanks(p);
  }
  std::string name = p;
  bool done = save ? savesession(name, session) : loadsession(name, session);
  if (done && session) services.sessioncallbacks(name, !save);
  return empty;
}

const char* D::cmdsession(const char* p, int) { return sessioncmd(p, true); }
const char* D::cmdlayout(const char* p, int) { return sessioncmd(p, false); }

// pause = "pause" [milliseconds]
const char* D::cmdpause(const char* p, int) {
  p = skipblanks(p);
  std::int32_t ms = 0;
  if (*p && buftol(p, ms, 1) > 0) {
    if (ms < 0 || ms > maxpause) {
      puterror({msgtext(msgbadargument), ": ", p, "\n"});
      return empty;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  } else {
    services.getcmdline("");  // a key: here, a line of the console input
  }
  return empty;
}

}  // namespace kiv
