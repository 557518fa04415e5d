// Sessions and layouts, the core's side: a session file keeps the loaded program, the source
// and extension paths, the window arrangement and the places of the frame, the main source
// window, the standard windows and the memory windows, the user events and the monitors; a
// layout file only the arrangement and the places. Both are profile files ("[section]" lines,
// then "key=value" lines). What a session restores of the core is replayed as the command
// lines a user would type; the windows are read from and put back through the GUI's services
// (`windowplaces`, `restorewindows`), the numbers of the files being made and read here.
//
// Rectangles are written as the unsigned decimal text of each 32-bit number, so a window at a
// negative coordinate comes back to it. The frame's rectangle is in screen coordinates; the
// other windows' are their hosts' relative to the MDI client's outer corner.
//
// Also `pause`, which waits a number of milliseconds (a 32-bit count).
#include <algorithm>
#include <cstring>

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
// Characters of one number of a rectangle.
constexpr std::size_t numberchars = 10;
// Sessions loaded one inside another, as many as command files.
constexpr int maxsessions = 16;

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

// The keys of the placed windows, in `PlacedWindow` order.
constexpr const char* windowkeys[placedwindows] = {
    "Source",
    "Disassembly",
    "Command",
    "Stack",
    "Monitors",
    "Registers",
};

// The arrangements as [Options] Tile names them, by menu command.
struct TileRow {
  int command;
  const char* text;
};
constexpr TileRow tiles[] = {
    {191, "HORIZONTAL"},
    {192, "VERTICAL"},
    {193, "FREE"},
    {190, "CASCADE"},
};

std::string number(std::int32_t n) { return std::to_string(static_cast<std::uint32_t>(n)); }

std::string numbers(std::initializer_list<std::int32_t> values) {
  std::string text;
  for (std::int32_t v : values) text += (text.empty() ? "" : ",") + number(v);
  return text;
}

// Reads numbers of a value from a position, which moves on: each at most 10 characters in
// base 10 (16 for `hex`), then one character (the comma) skipped. None when the value ends
// before a number.
std::optional<std::vector<std::int32_t>> readnumbers(const std::string& value, std::size_t& at, std::size_t count,
                                                     int base = 10) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < count; ++i) {
    if (at >= value.size()) return std::nullopt;
    std::int32_t n = 0;
    std::size_t used = txttol(std::string_view(value).substr(at, numberchars), n, base);
    if (used == 0) return std::nullopt;
    out.push_back(n);
    at += used + 1;
  }
  return out;
}

// The four numbers of a rectangle value, after its "YES,".
std::optional<std::vector<std::int32_t>> rectnumbers(const std::string& value) {
  std::size_t at = 4;
  return readnumbers(value, at, 4);
}

// A memory window's entry: "C,start," or "D,start,bytes per line,ascii,unit,format," and its
// host's rectangle as left, right, top, bottom.
std::string memoryentry(const MemoryWindowSpec& m, const WindowRect& host, const WindowRect& client) {
  std::string text = m.code ? "C," : "D,";
  text += ltobuf(m.start, 16) + ",";
  if (!m.code) text += numbers({m.bytesperline, m.ascii ? 1 : 0, m.unitsize, m.format}) + ",";
  return text + numbers({host.left - client.left - 1, host.right - client.left - 1, host.top - client.top - 1,
                         host.bottom - client.top - 1});
}

// A memory window's entry read back: the kind by its first character (the second is skipped),
// the start in hexadecimal, a data window's four numbers, the rectangle.
std::optional<std::pair<MemoryWindowSpec, WindowBox>> readmemoryentry(const std::string& value) {
  MemoryWindowSpec m;
  m.code = value[0] == 'C';
  std::size_t at = 2;
  std::optional<std::vector<std::int32_t>> start = readnumbers(value, at, 1, 16);
  if (!start) return std::nullopt;
  m.start = static_cast<std::uint32_t>((*start)[0]);
  if (!m.code) {
    std::optional<std::vector<std::int32_t>> data = readnumbers(value, at, 4);
    if (!data) return std::nullopt;
    m.bytesperline = (*data)[0];
    m.ascii = (*data)[1] != 0;
    m.unitsize = (*data)[2];
    m.format = (*data)[3];
  }
  // Left, right, top, bottom, each less one pixel: the outer size comes back as it was.
  std::optional<std::vector<std::int32_t>> r = readnumbers(value, at, 4);
  if (!r) return std::nullopt;
  const std::vector<std::int32_t>& n = *r;
  return std::pair(m, WindowBox{n[0], n[2], n[1] - n[0], n[3] - n[2]});
}

}  // namespace

// The user events as session entries: code events with "/i" when suspended and "/C:" with a
// count, then data events as `write` makes them (they come back active).
std::vector<std::string> Sessions::eventlines() const {
  std::vector<std::string> lines;
  for (const EventRecord& e : d.events) {
    if (e.temporary) continue;
    std::string line = e.kind == 'D' ? "d" : "";
    line += e.watch ? "watch " : "break ";
    if (e.kind == 'D' && e.access != 'A') line += std::string("/T:") + static_cast<char>(e.access | 0x20) + " ";
    if (e.kind != 'D' && !e.on) line += "/i ";
    if (e.count > 1) line += "/C:" + std::to_string(e.count) + " ";
    line += Events::commandposition(e);
    if (!e.block.empty()) line += " {" + e.block + "}";
    lines.push_back(line);
  }
  return lines;
}

bool Sessions::save(const std::string& name, bool session) {
  if (d.refusedtarget(name)) return false;
  WindowPlaces places = d.services.windowplaces().value_or(WindowPlaces{});
  std::string text;
  auto section = [&](const char* title) { text += std::string("[") + title + "]\n"; };
  auto entry = [&](const std::string& key, const std::string& value) { text += key + "=" + value + "\n"; };
  if (session && !d.loader.program().empty()) {
    section("Load");
    entry("File", d.loader.program());
  }
  section("Options");
  if (session && !d.sources.path().empty()) entry("Path", d.sources.path());
  if (std::string extensions = d.services.extensionpath(); session && !extensions.empty()) entry("ExtenPath", extensions);
  const char* tile = "CASCADE";
  for (const TileRow& t : tiles)
    if (t.command == places.arrangement) tile = t.text;
  entry("Tile", tile);
  section("Windows");
  const WindowRect& f = places.frame;
  entry("Kiv", "YES," + numbers({f.left, f.top, f.right, f.bottom}));
  const WindowRect& c = places.client;
  for (std::size_t w = 0; w < placedwindows; ++w) {
    const std::optional<WindowRect>& h = places.windows[w];
    entry(windowkeys[w], h ? "YES," + numbers({h->left - c.left - 1, h->top - c.top - 1, h->right - c.left, h->bottom - c.top})
                           : std::string("NO"));
  }
  if (session) {
    if (!places.memory.empty()) section("Data");
    for (std::size_t i = 0; i < places.memory.size(); ++i)
      entry(std::to_string(i + 1), memoryentry(places.memory[i].first, places.memory[i].second, c));
    std::vector<std::string> lines = eventlines();
    if (!lines.empty()) section("Events");
    for (std::size_t i = 0; i < lines.size(); ++i) entry(std::to_string(i + 1), lines[i]);
    if (std::any_of(d.monitors.begin(), d.monitors.end(), [](const MonitorRecord& m) { return !m.size; }))
      section("Monitors");
    int n = 0;
    for (const MonitorRecord& m : d.monitors)
      if (!m.size) entry(std::to_string(++n), Monitors::command(m));
  }
  // Written whole or not at all: an old file stays until the new one is complete.
  support::OutputFile file;
  bool written = file.open(name, false);
  if (written) {
    file.write(text);
    written = file.commit();
  }
  if (!written) {
    d.puterror({session ? msgtext(Text::cantwritesession) : msgtext(Text::cantwritelayout), name, "\n"});
    return false;
  }
  if (session) d.services.sessioncallbacks(name, false);
  // The profile file remembers the last file saved, where the open and save dialogs start.
  std::size_t cut = name.find_last_of("\\/:");
  const char* kind = session ? "Session" : "Layout";
  d.services.writeprofile(kind, "File", cut == std::string::npos ? name : name.substr(cut + 1));
  d.services.writeprofile(kind, "Directory", cut == std::string::npos ? std::string(".") : name.substr(0, cut));
  return true;
}

bool Sessions::load(const std::string& name, bool session) {
  // A session that loads itself (from its events, say) stops where command files do.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(depth);
  if (depth > maxsessions) {
    d.puterror({name, ": ", msgtext(msgstackoverflow), "\n"});
    return false;
  }
  std::FILE* file = support::pathkind(name) == support::PathKind::file ? std::fopen(name.c_str(), "r") : nullptr;
  if (!file) {
    d.puterror({msgtext(session ? Text::cantopensession : Text::cantopenlayout), name, "\n"});
    return false;
  }
  Profile profile = readprofile(file);
  std::fclose(file);
  std::string kiv = lookup(profile, "Windows", "Kiv");
  if (kiv.empty()) {
    d.puterror({msgtext(Text::filecolon), name, msgtext(Text::notasession), "\n"});
    return false;
  }
  if (session) {
    if (std::string load = lookup(profile, "Load", "File"); !load.empty()) {
      d.frames.clear(false);
      d.doblock(("load " + load).c_str(), 0);
    }
    if (std::string path = lookup(profile, "Options", "Path"); !path.empty())
      d.doblock(("path \"" + path + "\"").c_str(), 0);
  }
  WindowRestore restore;
  std::string tile = lookup(profile, "Options", "Tile");
  char first = static_cast<char>(tile.empty() ? 'c' : tile[0] | 0x20);
  restore.arrangement = first == 'h' ? 191 : first == 'v' ? 192 : first == 'f' ? 193 : 190;
  if (std::optional<std::vector<std::int32_t>> f = rectnumbers(kiv))
    restore.frame = {(*f)[0], (*f)[1], (*f)[2], (*f)[3]};
  for (std::size_t w = 0; w < placedwindows; ++w) {
    std::string value = lookup(profile, "Windows", windowkeys[w]);
    if (value.empty() || value[0] != 'Y') continue;
    // The saved host's outer size comes back: the right and bottom were taken one pixel
    // further out than the left and top.
    if (std::optional<std::vector<std::int32_t>> r = rectnumbers(value))
      restore.windows[w] = WindowBox{(*r)[0], (*r)[1], (*r)[2] - (*r)[0] - 1, (*r)[3] - (*r)[1] - 1};
  }
  if (session) {
    restore.memory.emplace();
    for (int n = 1;; ++n) {
      std::string value = lookup(profile, "Data", std::to_string(n));
      if (value.empty()) break;
      if (auto m = readmemoryentry(value)) restore.memory->push_back(*m);
    }
  }
  d.services.restorewindows(restore);
  if (!session) return true;
  for (const char* kind : {"Events", "Monitors"})
    for (int n = 1;; ++n) {
      std::string line = lookup(profile, kind, std::to_string(n));
      if (line.empty()) break;
      d.doblock(line.c_str(), std::strcmp(kind, "Events") == 0 ? 1 : 0);
    }
  d.services.sessioncallbacks(name, true);
  return true;
}

// session = ("session" | "layout") {"/" ("s" | "l")} name
const char* Sessions::command(const char* p, bool session) {
  bool saving = true;
  p = D::skipblanks(p);
  while (*p == '/') {
    for (++p; static_cast<unsigned char>(*p) >= 33 && *p != 127 && *p != ':' && *p != ';'; ++p) {
      if ((*p | 0x20) == 's') {
        saving = true;
      } else if ((*p | 0x20) == 'l') {
        saving = false;
      } else {
        d.puterror({msgtext(Text::unknownoptionspaced), p, "\n"});
        return D::empty;
      }
    }
    p = D::skipblanks(p);
  }
  std::string name = p;
  if (saving)
    save(name, session);
  else
    load(name, session);
  return D::empty;
}

const char* D::cmdsession(const char* p, int) { return sessions.command(p, true); }
const char* D::cmdlayout(const char* p, int) { return sessions.command(p, false); }

// pause = "pause" [milliseconds]
const char* D::cmdpause(const char* p, int) {
  p = skipblanks(p);
  std::int32_t ms = 0;
  if (*p && buftol(p, ms, 1) > 0) {
    // A count of milliseconds: a negative number would wait for weeks, or for ever.
    if (*p == '-' && isdigit(p[1])) {
      puterror({msgtext(msgbadargument), ": ", p, "\n"});
      return empty;
    }
    services.sleep(static_cast<std::uint32_t>(ms));
  } else {
    services.getcmdline("");  // a key: here, a line of the console input
  }
  return empty;
}

}  // namespace kiv
