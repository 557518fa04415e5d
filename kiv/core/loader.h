// The program loader (loader.cpp): the `load` command, the load sequence, format detection by
// the first byte, and the readers of raw images, S-records, Intel hex and the native
// container. The part owns what a load leaves beside target memory and the debug information:
// the program's name and format, the sections with their relocation, the segments, the
// modules with their sections, the entry point, and the switches of the next load (code or
// symbols only, the entry, a cancel). The debugger reaches it by `Debugger::loader`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

class Debugger;
struct FileRecord;

struct SegmentRecord {
  std::uint8_t attributes = 0;
  std::uint8_t index = 0;  // 0-based section index
  std::string name;
  std::uint32_t address = 0, address2 = 0, dataoffset = 0, size = 0, end = 0;
};

struct ModuleRecord {
  FileRecord* file = nullptr;
  std::uint32_t offset = 0;
  std::uint8_t count = 0;
  std::string name;
};

struct ModuleSection {
  const ModuleRecord* module = nullptr;
  std::string name;
  std::uint32_t start = 0;
};

class Loader {
 public:
  explicit Loader(Debugger& d) : d(d) {}
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // The `load` command.
  const char* command(const char* p);
  // The load sequence for a file name: what the last program left is removed (position
  // blocks, monitors, events, windows), the file is loaded, and the windows are told.
  bool load(const std::string& name, const std::optional<std::string>& entry);
  // The last program again, its events and monitors kept.
  bool reload();

  // The program loaded (empty before the first), and the name that the load in progress was
  // given (the load callbacks).
  const std::string& program() const { return progname; }
  const std::string& loading() const { return loadname; }
  // Whether a load puts the code in memory, or reads the symbols only.
  bool code() const { return loadcode; }
  void setcode(bool on) { loadcode = on; }
  // A load stops at its next step once cancelled (the progress box's Cancel).
  bool cancelled() const { return loadcancel; }
  void setcancel(bool on) { loadcancel = on; }
  // The entry that a load without one takes (the "Start From" dialog).
  void setentry(std::optional<std::string> entry) { defaultentry = std::move(entry); }
  // The entry point found by the last load; none when it looked for none.
  std::optional<std::uint32_t> entry() const {
    return entryknown ? std::optional<std::uint32_t>(entryaddress) : std::nullopt;
  }
  const std::list<SegmentRecord>& segments() const { return segmentlist; }
  const std::vector<std::string>& sections() const { return sectnames; }
  const std::vector<std::list<ModuleSection>>& modulesections() const { return modsections; }
  // The modules' sections from the container, each module tied to the file of its name.
  void linkmodules();

 private:
  bool loadprogram(const std::string& name, const std::optional<std::string>& entry);
  bool loadfile(const std::string& name, bool symbolsonly);
  bool loadtext(std::FILE* file);
  bool loadobject(const std::vector<std::uint8_t>& bytes, bool symbolsonly);
  // The bytes read, or nothing (after the message) for an image that does not fit 64 KB.
  std::optional<std::uint32_t> loadraw(std::FILE* file, std::uint16_t start);
  bool findentry(const std::optional<std::string>& entry);
  void resetloader();

  Debugger& d;
  char progformat = 0;
  std::string progname;
  std::string loadname;
  bool loadcode = true;
  bool loadcancel = false;
  std::vector<std::uint32_t> sectionbase;
  std::vector<std::string> sectnames;
  std::list<SegmentRecord> segmentlist;
  std::list<ModuleRecord> modules;
  std::vector<std::list<ModuleSection>> modsections;
  std::vector<std::uint8_t> objbytes;  // the container, kept until the debug build ends
  std::uint32_t debugoffset = 0, debugsize = 0;
  std::uint32_t entryaddress = 0;
  bool entryknown = false;
  std::optional<std::string> defaultentry;
};

}  // namespace kiv
