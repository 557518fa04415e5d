// The program loader (the `Loader` part): the `load` command, the load sequence, format
// detection by the first byte, and the readers of raw images, S-records, Intel hex and the
// native container.
//
// The container is read whole and decoded by the object-file library, which checks every
// offset and length; the loader then checks what the library leaves to it (symbol and debug
// section numbers, the section-move and module tables) before anything reaches target
// memory, so a damaged file is refused with an error and loads nothing. Text formats are
// checked line by line: a record's length must agree with its byte count and its checksum
// with its bytes, and no address passes 0xFFFF (nor does a raw image). Files are closed on
// every path; no condition of a program file ends the debugger.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "objfile/objfile.h"
#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/base/registers.h"
#include "kiv/base/textio.h"
#include "kiv/core/debugger.h"
#include "support/process.h"

namespace kiv {
namespace {

// The longest line of the text formats: an S3 record of 255 bytes is 514 characters.
constexpr std::size_t maxrecord = 520;
// First bytes of the old container formats.
constexpr std::uint8_t oldformats[] = {0x9D, 0xC2, 0xC3};
// Records of the section-move table and of a module's section list.
constexpr std::size_t moverecord = 24, modulerecord = 24;

struct FileCloser {
  std::FILE* f;
  ~FileCloser() {
    if (f) std::fclose(f);
  }
};

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

bool ishex(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

std::uint32_t hexvalue(std::string_view text) {
  std::int32_t v = 0;
  buftol(text, v, 16);
  return static_cast<std::uint32_t>(v);
}

// A whole line, its newline kept; false at the end of the file. A line longer than a record
// can be is cut after a little more than that, so that it reads as too long.
bool readline(std::FILE* file, std::string& line) {
  line.clear();
  for (int ch; (ch = std::fgetc(file)) != EOF;) {
    if (line.size() <= maxrecord + 2) line += static_cast<char>(ch);
    if (ch == '\n') return true;
  }
  return !line.empty();
}

}  // namespace

// load = "load" {"/" ("s" | "o:" entry)} name
const char* Debugger::cmdload(const char* p, int) { return loader.command(p); }

const char* Loader::command(const char* p) {
  bool savedcode = loadcode;
  std::optional<std::string> entry = defaultentry;
  p = Debugger::skipblanks(p);
  while (*p == '/') {
    for (++p; *p && static_cast<unsigned char>(*p) > 32 && static_cast<unsigned char>(*p) < 127 &&
              *p != ':' && *p != ';';) {
      char letter = *p;
      if (letter == 's' || letter == 'S') {
        loadcode = false;
        ++p;
      } else if (letter == 'o' || letter == 'O') {
        if (p[1] != ':') {
          d.puterror({msgtext(Text::wrongoption), p, "\n"});
          loadcode = savedcode;
          return Debugger::empty;
        }
        const char* e = p + 2;
        while (static_cast<unsigned char>(*e) > 32) ++e;
        entry = std::string(p + 2, e);
        p = e;
      } else {
        d.puterror({msgtext(Text::unknownoption), p, "\n"});
        loadcode = savedcode;
        return Debugger::empty;
      }
    }
    p = Debugger::skipblanks(p);
  }
  std::string name = p;
  while (!name.empty() && Debugger::isblank(name.back())) name.pop_back();
  if (name.empty()) {
    d.puterror({msgtext(msgnoinputname), "\n"});
    loadcode = savedcode;
    return Debugger::empty;
  }
  load(name, entry);
  loadcode = savedcode;
  return Debugger::empty;
}

// The load sequence for a file name: what the last program left is removed (position blocks,
// monitors, events, windows), the file is loaded, and the windows are told.
bool Loader::load(const std::string& name, const std::optional<std::string>& entry) {
  // Only a regular file: a device would be read for ever.
  if (std::FILE* probe = support::pathkind(name) == support::PathKind::file ? std::fopen(name.c_str(), "rb") : nullptr) {
    std::fclose(probe);
  } else {
    d.puterror({msgtext(Text::dbcom), msgtext(msgcantopen), name, "\n"});
    return false;
  }
  loadcancel = false;
  loadname = name;
  d.posblocks.remove(-1);
  d.monitors.clear();
  d.events.remove(-1, false);
  d.services.request(GuiRequest::closewindows, 0);
  d.services.request(GuiRequest::projecttrees, 0);
  d.services.request(GuiRequest::loadcallbacks, 0);
  d.run.resetmode();
  bool loaded = loadprogram(name, entry);
  if (loadcancel) {
    d.freedebuginfo(true);
    d.posblocks.remove(-1);
    d.monitors.clear();
    d.events.removeall();
    d.run.resetmode();
    d.resetframes();
    d.core.syms.delusersyms();
  } else {
    d.services.request(GuiRequest::projecttrees, 1);
    d.services.request(GuiRequest::loadcallbacks, 1);
  }
  if (d.services.windowshown(GuiWindow::registers)) d.refreshregs();
  d.services.request(GuiRequest::selectstackframe, 1);
  d.services.request(GuiRequest::memoryupdate, 1);
  return loaded && !loadcancel;
}

// The last program loaded again with its events and monitors (the frame's reload): they are
// kept as the commands that make them would name them and made again over the new program,
// where a position, symbol or variable that is gone takes its event or monitor with it.
bool Loader::reload() {
  if (d.run.running() || progname.empty()) return false;
  d.events.keep();
  d.monitors.keep();
  std::string name = progname;
  bool loaded = load(name, defaultentry);
  d.events.restore();
  d.monitors.restore();
  return loaded;
}

bool Loader::loadprogram(const std::string& name, const std::optional<std::string>& entry) {
  d.core.secondcontext = false;
  d.core.syms.delusersyms();
  d.services.statustext(StatusField::left, "Loading... Please Wait");
  d.run.setrunning(true);
  d.services.progress(ProgressStep::open, name, 0);
  bool ok = loadfile(name, !loadcode);
  d.services.progress(ProgressStep::close, "", 0);
  d.run.setrunning(false);
  if (!ok) {
    objbytes.clear();
    d.services.statustext(StatusField::left, "Command");
    return false;
  }
  readtarget(d.core);
  d.resetframes();
  const SpecialCells& cells = d.core.syms.cells();
  for (std::uint32_t* cell : {cells.time, cells.xtime, cells.nbins})
    if (cell) *cell = 0;
  if (loadcancel) return false;
  d.services.statustext(StatusField::right, " Building debug info");
  std::span<const std::uint8_t> tables;
  if (debugoffset <= objbytes.size() && objbytes.size() - debugoffset >= debugsize)
    tables = std::span<const std::uint8_t>(objbytes).subspan(debugoffset, debugsize);
  d.debug.build(tables);
  objbytes.clear();
  objbytes.shrink_to_fit();
  d.services.statustext(StatusField::right, "");
  if (d.debug.records().empty()) d.puterror({msgtext(msgnodebugtable), "\n"});
  d.services.statustext(StatusField::left, "Command");
  if (findentry(entry)) setpc(d.core, entryaddress);
  if (d.services.windowshown(GuiWindow::registers)) d.refreshregs();
  if (d.resetword) d.resetword = 3;
  if (DebugRecord* r = d.funcrecat(getpc(d.core)); r && r->kind == debuginfo::kFuncStart)
    d.frames.enter(r);
  else
    d.putstrings({"\n"});
  d.frames.select(d.frames.top());
  return true;
}

void Loader::resetloader() {
  segmentlist.clear();
  modules.clear();
  modsections.clear();
  sectionbase.clear();
  sectnames.clear();
  objbytes.clear();
  debugoffset = debugsize = 0;
  d.debug.begin();
}

bool Loader::loadfile(const std::string& name, bool symbolsonly) {
  progformat = 0;
  resetloader();
  d.freedebuginfo(true);
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) {
    d.puterror({msgtext(Text::panic), msgtext(msgcantopen), name, "\n"});
    return false;
  }
  FileCloser closer{file};
  progname = name;
  int first = std::fgetc(file);
  if (first == ':' || first == 'S') {
    std::fclose(file);
    closer.f = file = std::fopen(name.c_str(), "r");
    if (!file) {
      d.puterror({msgtext(Text::cantopen), name, "\n"});
      return false;
    }
    return loadtext(file);
  }
  if (first != EOF && std::memchr(oldformats, first, sizeof oldformats)) {
    d.puterror(msgtext(Text::oldformat));
    return false;
  }
  if (first == objfile::kRelocatable || first == objfile::kLinked) {
    std::fclose(file);
    closer.f = nullptr;
    if (!objfile::readfilebytes(name, objbytes)) {
      d.puterror({msgtext(msgreaderror), " ", name, "\n"});
      return false;
    }
    progformat = '4';
    return loadobject(objbytes, symbolsonly);
  }
  // Anything else, an empty file too, is a raw image.
  d.errmsg(msgabsolute);
  std::optional<std::uint32_t> n = loadraw(file, 0);
  if (!n) return false;
  d.putformat("A: 0x%hl(%l)\n", {0, *n});
  d.core.syms.defsym(".text", 0);
  d.core.syms.defsym(".tsize", *n);
  setpc(d.core, 0);
  progformat = 'A';
  return true;
}

// The image is read up to the end of memory; a file that holds more is refused rather than
// wrapped onto page 0, before any of it reaches memory. A read error ends the image at what
// was read.
std::optional<std::uint32_t> Loader::loadraw(std::FILE* file, std::uint16_t start) {
  std::fseek(file, 0, SEEK_SET);
  std::vector<std::uint8_t> image(0x10000 - std::size_t{start});
  std::size_t count = 0;
  while (count < image.size()) {
    std::size_t n = std::fread(image.data() + count, 1, image.size() - count, file);
    if (n == 0) break;
    count += n;
  }
  if (std::ferror(file)) {
    d.services.puterror(msgtext(msgreaderror) + std::string(msgtext(Text::absolute)));
  } else if (count == image.size() && std::fgetc(file) != EOF) {
    d.puterror({msgtext(msgreaderror), ": ", progname, msgtext(Text::imagetoolarge)});
    return std::nullopt;
  }
  // Straight into the page frames, a page at a time.
  for (std::size_t done = 0; done < count;) {
    const std::uint32_t address = start + static_cast<std::uint32_t>(done);
    MemPage& page = d.core.mem.getpage(static_cast<std::uint16_t>(address));
    const std::size_t offset = address & (std::uint32_t{pagesize} - 1);
    const std::size_t n = std::min(std::size_t{pagesize} - offset, count - done);
    std::memcpy(page.data.data() + offset, image.data() + done, n);
    page.state = static_cast<std::uint8_t>(PageState::fresh);
    done += n;
  }
  return static_cast<std::uint32_t>(count);
}

namespace {

// One record of a text format, read and checked: its type, address and data bytes.
struct TextRecord {
  char format = 0;  // 'S' or ':'
  int type = 0;     // S0..S9, or Intel hex 0..5
  std::uint32_t address = 0;
  std::vector<std::uint8_t> data;
};

std::uint8_t hexbyte(std::string_view line, std::size_t at) {
  return static_cast<std::uint8_t>(hexvalue(line.substr(at, 2)));
}

// Reads a record; the reason it is no good, or nothing. S-records: "S" type, count, address
// (4, 6 or 8 digits), data, checksum (the ones' complement of the sum of count, address and
// data bytes). Intel hex: ":" count, address, type, data, checksum (the bytes from the count
// on sum to 0).
std::optional<std::string> readrecord(std::string_view line, TextRecord& r) {
  r.format = line[0];
  if (r.format != 'S' && r.format != ':') return "not a record";
  for (std::size_t i = 1; i < line.size(); ++i)
    if (!ishex(line[i])) return "not a hexadecimal digit";
  unsigned sum = 0;
  if (r.format == 'S') {
    if (line.size() < 4) return "record too short";
    if (line[1] > '9') return "unknown record type";
    r.type = line[1] - '0';
    std::size_t digits = r.type == 7 || r.type == 3 ? 8 : r.type == 8 || r.type == 2 ? 6 : 4;
    std::size_t bytes = hexbyte(line, 2);
    if (line.size() != 4 + 2 * bytes) return "length and count disagree";
    if (bytes * 2 < digits + 2) return "record too short";
    for (std::size_t i = 0; i < bytes; ++i) sum += hexbyte(line, 4 + 2 * i);
    if (((sum + bytes) & 0xFF) != 0xFF) return "checksum";
    r.address = hexvalue(line.substr(4, digits));
    for (std::size_t i = 4 + digits; i + 2 < line.size(); i += 2) r.data.push_back(hexbyte(line, i));
    return std::nullopt;
  }
  if (line.size() < 11) return "record too short";
  std::size_t bytes = hexbyte(line, 1);
  if (line.size() != 11 + 2 * bytes) return "length and count disagree";
  for (std::size_t i = 1; i < line.size(); i += 2) sum += hexbyte(line, i);
  if ((sum & 0xFF) != 0) return "checksum";
  r.address = hexvalue(line.substr(3, 4));
  r.type = hexbyte(line, 7);
  for (std::size_t i = 0; i < bytes; ++i) r.data.push_back(hexbyte(line, 9 + 2 * i));
  return std::nullopt;
}

}  // namespace

// S-records and Intel hex, record by record: a record that is no good stops the load with the
// file, the line and the reason. Data reach memory byte by byte; an address past 0xFFFF is
// refused rather than wrapped onto page 0. S0, S4, S5 and S6 records are passed over and S7,
// S8 or S9 ends the file; in Intel hex, type 01 ends it, 02 and 04 set the base (segment,
// linear) of the data records that follow, 03 and 05 (start addresses) are passed over.
bool Loader::loadtext(std::FILE* file) {
  std::vector<std::string> lines;
  for (std::string line; readline(file, line);) lines.push_back(line);
  d.services.progress(ProgressStep::open, "Memory Records", static_cast<long>(lines.size()));
  progformat = 2;
  std::uint32_t base = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (loadcancel) return false;
    d.services.progress(ProgressStep::advance, "", 1);
    std::string_view line = lines[n];
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty() || line[0] == '$') continue;
    auto bad = [&](std::string_view why) {
      d.puterror({msgtext(msgreaderror), msgtext(Text::srecordhex), progname, ":", std::to_string(n + 1), ": ", why, ": ", line, "\n"});
      return false;
    };
    if (line.size() > maxrecord) return bad("line too long");
    TextRecord r;
    if (auto why = readrecord(line, r)) return bad(*why);
    bool ends = r.format == 'S' ? r.type >= 7 : r.type == 1;
    if (ends) {
      if (r.address > 0xFFFF) return bad("address beyond 0xFFFF");
      d.core.syms.defsym(".text", r.address);
      d.putformat("T: 0x%hl\n", {r.address});
      progformat = lines[n][0];
      return true;
    }
    if (r.format == ':' && (r.type == 2 || r.type == 4)) {
      if (r.data.size() != 2) return bad("length and count disagree");
      std::uint32_t value = static_cast<std::uint32_t>(r.data[0]) << 8 | r.data[1];
      base = r.type == 2 ? value << 4 : value << 16;
      continue;
    }
    bool data = r.format == 'S' ? r.type >= 1 && r.type <= 3 : r.type == 0;
    if (!data) {
      if (r.format == ':' && r.type != 3 && r.type != 5) return bad("unknown record type");
      continue;
    }
    std::uint64_t address = static_cast<std::uint64_t>(base) + r.address;
    if (address + r.data.size() > 0x10000) return bad("address beyond 0xFFFF");
    for (std::size_t i = 0; i < r.data.size(); ++i) d.core.mem.pokebyte(static_cast<std::uint16_t>(address + i), r.data[i]);
  }
  return true;
}

bool Loader::loadobject(const std::vector<std::uint8_t>& bytes, bool symbolsonly) {
  auto refuse = [&](const std::string& why) {
    d.puterror({msgtext(msgreaderror), ": ", progname, ": ", why, "\n"});
    return false;
  };
  // The loader takes the low four bits of a section's name length, at most 14; the library
  // reads the relocatable form's byte whole, so it gets a copy with the length clamped.
  std::vector<std::uint8_t> copy = bytes;
  if (copy.size() < objfile::kHeaderSize) return refuse("header outside the file");
  std::size_t nsections = copy[3];
  for (std::size_t i = 0; i < nsections; ++i) {
    std::size_t at = objfile::kHeaderSize + objfile::kSectionEntrySize * i + 1;
    if (at >= copy.size()) break;
    std::uint8_t length = std::min<std::uint8_t>(copy[at] & 0x0F, objfile::kMaxSectionName);
    copy[at] = copy[0] == objfile::kLinked ? static_cast<std::uint8_t>((copy[at] & 0x80) | length) : length;
  }
  std::string error;
  std::optional<objfile::ObjectFile> object = objfile::decodeobject(copy, error);
  if (!object) return refuse(error);

  // Checks of what the library does not know: section numbers, the two tables.
  std::size_t count = object->sections.size();
  struct Move {
    std::uint8_t section;
    std::uint32_t newaddress, oldaddress;
  };
  std::vector<Move> moves;
  if (!object->symbols.empty() && object->symbols[0].flags == 0 && object->symbols[0].name.empty()) {
    std::uint32_t at = object->symbols[0].value, n = object->symbols[0].section;
    if (at > bytes.size() || n * moverecord > bytes.size() - at) return refuse("section moves outside the file");
    for (std::uint32_t i = 0; i < n; ++i) {
      std::size_t r = at + i * moverecord;
      if (bytes[r] == 0 || bytes[r] > count) return refuse("section move of an unknown section");
      moves.push_back({static_cast<std::uint8_t>(bytes[r] - 1), get32(bytes, r + 16), get32(bytes, r + 20)});
    }
  }
  for (const objfile::Symbol& s : object->symbols) {
    if (s.flags == 0 && !s.name.empty() &&
        (s.value > bytes.size() || s.section * modulerecord > bytes.size() - s.value))
      return refuse("module " + s.name + ": sections outside the file");
    if (s.flags != 0 && s.section > count) return refuse("symbol " + s.name + ": no section " + std::to_string(s.section));
  }
  for (const objfile::DebugEntry& e : object->debug)
    if (e.section > count) return refuse("debug entry: no section " + std::to_string(e.section));

  sectionbase.assign(count, 0);
  sectnames.assign(count, {});
  modsections.assign(count, {});
  struct Standard {
    const char* section;
    const char* symbol;
    const char* sizesymbol;
    bool found = false;
    std::uint32_t address = 0, size = 0;
  } standard[] = {
      {".text", ".text", ".tsize"},
      {".data", ".data", ".dsize"},
      {".bss", ".bss", ".bsize"},
      {".bsct", ".zpage", ".zsize"},
  };
  bool allloaded = true;
  for (std::size_t i = 0; i < count && allloaded; ++i) {
    const objfile::Section& s = object->sections[i];
    std::uint32_t second = moves.empty() && (bytes[objfile::kHeaderSize + objfile::kSectionEntrySize * i + 1] & 0x80)
                               ? s.address
                               : s.address2;
    bool special = s.name == ".debug" || s.name == ".info.";
    if (!special && s.size != 0) {
      SegmentRecord seg{s.attributes, static_cast<std::uint8_t>(i), s.name, s.address, second, s.dataoffset, s.size,
                        s.address + s.size - 1};
      auto at = segmentlist.begin();
      while (at != segmentlist.end() && at->address <= seg.address) ++at;
      segmentlist.insert(at, seg);
    }
    sectnames[i] = s.name;
    for (Standard& st : standard)
      if (s.name == st.section) {
        if (!st.found) d.core.syms.defsym(st.symbol, s.address);
        if (!st.found) st.address = s.address;
        st.found = true;
        st.size += s.size;
      }
    sectionbase[i] = s.address - second;
    if (s.dataoffset == 0) continue;
    if (s.name == ".debug") {
      debugoffset = s.dataoffset;
      debugsize = static_cast<std::uint32_t>(s.data.size());
    } else if (s.name != ".info." && s.size != 0 && !symbolsonly) {
      d.services.progress(ProgressStep::note, s.name, static_cast<long>(s.size));
      if (s.data.size() < s.size) {
        d.putstrings({msgtext(msgreaderror), msgtext(Text::section)});
        allloaded = false;
        break;
      }
      std::uint16_t address = static_cast<std::uint16_t>(s.address);
      for (std::size_t done = 0; done < s.size;) {
        if (loadcancel) return false;
        MemPage& page = d.core.mem.getpage(address);
        std::size_t offset = address & (pagesize - 1);
        std::size_t n = std::min<std::size_t>(pagesize - offset, s.size - done);
        std::memcpy(page.data.data() + offset, s.data.data() + done, n);
        page.state = static_cast<std::uint8_t>(PageState::fresh);
        done += n;
        address = static_cast<std::uint16_t>(address + n);
      }
    }
  }
  for (const Move& m : moves) {
    for (SegmentRecord& seg : segmentlist)
      if (seg.index == m.section) {
        seg.address = m.newaddress;
        seg.end = seg.address + seg.size - 1;
      }
    sectionbase[m.section] = m.newaddress - m.oldaddress;
  }
  d.core.syms.defsym(".tsize", standard[0].size);
  if (standard[1].found) d.core.syms.defsym(".dsize", standard[1].size);
  if (standard[2].found) d.core.syms.defsym(".bsize", standard[2].size);
  if (!d.quiet) {
    d.putformat("    T: 0x%hl (%l)", {standard[0].address, standard[0].size});
    d.putformat("  D: 0x%hl (%l)", {standard[1].address, standard[1].size});
  }
  if (standard[3].found) {
    d.core.syms.defsym(".zsize", standard[3].size);
    if (!d.quiet) d.putformat("  Z: 0x%hl (%l)", {standard[3].address, standard[3].size});
  }
  if (!d.quiet) d.putstrings({"\n"});

  // The symbols: module names, the section-move marker, and the program's symbols.
  d.services.progress(ProgressStep::open, "STANDARD SYMBOLS", static_cast<long>(object->symbolsize));
  for (const objfile::Symbol& s : object->symbols) {
    if (loadcancel) return false;
    d.services.progress(ProgressStep::advance, "", static_cast<long>(7 + s.name.size()));
    if (s.flags == 0) {
      if (!s.name.empty()) modules.push_front({nullptr, s.value, s.section, s.name});
      continue;
    }
    std::uint32_t value = s.value + (s.section ? sectionbase[s.section - 1] : 0);
    SymbolRecord* r = d.core.syms.defsym(s.name, value);
    r->loaderbytes = {s.section, s.flags, static_cast<std::uint8_t>(s.flags & objfile::kDefined ? 5 : 0)};
  }
  d.services.progress(ProgressStep::close, "", 0);
  if (allloaded) {
    std::vector<DebugInfo::RawEntry> entries;
    entries.reserve(object->debug.size());
    for (objfile::DebugEntry& e : object->debug)
      entries.push_back({e.location + (e.section ? sectionbase[e.section - 1] : 0), e.type, e.section, std::move(e.text)});
    d.debug.load(entries);
  }
  return true;
}

bool Loader::findentry(const std::optional<std::string>& entry) {
  entryknown = true;
  std::uint32_t address = 0;
  std::string shown;
  if (entry && *entry == "reset") {
    d.resetword = 1;
    resetcpu(d.core);
    entryaddress = getpc(d.core);
    address = entryaddress;
  } else {
    d.resetword = 0;
    std::int32_t number = 0;
    if (!entry || entry->empty()) {
      const SymbolRecord* s = nullptr;
      for (const char* name : {"__stext", "__text", ".text"})
        if ((s = d.core.syms.rensym(name))) break;
      if (!s) {
        entryaddress = 0;
        d.low.warnbox("Cannot Find entry Point. Set PC to entry point");
        return false;
      }
      address = s->value;
    } else if (buftol(*entry, number, 1) == entry->size()) {
      const SymbolRecord* s = d.core.syms.nearsym(static_cast<std::uint32_t>(number));
      if (!s || s->value != static_cast<std::uint32_t>(number) || !s->name.starts_with("_")) {
        if (!d.quiet) d.puterror({msgtext(msgentryat), " ", Debugger::hexstr(static_cast<std::uint32_t>(number)), "\n"});
        return false;
      }
      address = s->value;
      shown = " (" + s->name + ")";
    } else {
      const SymbolRecord* s = d.core.syms.rensym("_" + *entry);
      if (!s) {
        d.puterror({msgtext(msgbadentry), ": ", *entry, "\n"});
        return false;
      }
      address = s->value;
      shown = " (" + *entry + ")";
    }
    entryaddress = address;
  }
  if (!d.quiet) d.putstrings({msgtext(msgentryat), " ", Debugger::hexstrpad(address), shown, "\n"});
  return true;
}

// Each module is tied to the first file whose name starts with the module's stem.
void Loader::linkmodules() {
  for (ModuleRecord& m : modules) {
    std::string stem = m.name.substr(0, m.name.find('.'));
    if (!stem.empty())
      for (FileRecord& f : d.debug.files())
        if (f.name.compare(0, stem.size(), stem) == 0) {
          m.file = &f;
          break;
        }
    for (std::uint32_t i = 0; i < m.count; ++i) {
      std::size_t r = m.offset + i * modulerecord;
      std::uint8_t section = objbytes[r];
      if (section == 0 || section > modsections.size()) continue;
      std::size_t n = std::min<std::size_t>(objbytes[r + 1] & 0x7F, 14);
      ModuleSection ms{&m, std::string(reinterpret_cast<const char*>(&objbytes[r + 2]), n), get32(objbytes, r + 16)};
      auto& list = modsections[section - 1];
      auto at = list.begin();
      while (at != list.end() && at->start < ms.start) ++at;
      list.insert(at, std::move(ms));
    }
  }
}

void Debugger::resetframes() {
  frames.reset();
  run.sourcemode();
  resetword = 0;
}

void Debugger::freedebuginfo(bool all) {
  frames.discard();
  if (!all) return;
  debug.clear();
  dropindex();
}

}  // namespace kiv
