// The debug information of the loaded program (debuginfo.cpp, types.cpp): the debug entries
// of the container become the address-ordered list of debug records (with the option and
// string lists beside it), and the C debug tables of ".debug" become the file and function
// records with their variables and the member lists of their types. The part owns all of it,
// built once per load and freed at the next; the debugger reaches it by `Debugger::debug`.
// Lookups by name (files, functions, file variables) are the part's; lookups by address go
// through run control's address index (queries.cpp). Record kinds, type words, storage
// classes and the tables' layouts are the debuginfo library's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiv {

class Debugger;

// Flags of a debug record.
enum RecordFlag : std::uint8_t { rfplusline = 0x40 };

// Flags of a file record.
enum FileFlag : std::uint32_t {
  ffduplicate = 0x01,
  fffuncstart = 0x02,
  ffentry = 0x04,
  ffmulti = 0x08,
  fffromlines = 0x10,
};
// Bit 0 of a file's flags hides it from the listings (a second file of a name read before).
constexpr std::uint32_t ffhidden = ffduplicate;

struct FuncRecord;
struct FileRecord;
struct MemberList;

// A variable, argument or member as the debug tables describe it.
struct VarRecord {
  FuncRecord* owner = nullptr;
  std::uint8_t cls = 0;
  std::uint8_t context = 0;
  std::uint16_t space = 0;
  std::uint32_t size = 0;
  std::uint32_t type = 0;
  std::uint32_t value = 0;
  std::uint32_t value2 = 0;
  std::string name;
  std::vector<std::uint32_t> derivs;  // bit-field or bit word, then one per pointer/array field
  MemberList* members = nullptr;      // of a struct, union or enum with a tag
  // The display format the variable windows chose for the variable (a formatter conversion;
  // empty: the automatic one), shared by every window that shows it.
  std::string format;
};

// The members of one struct, union or enum descriptor, shared by every variable of its type.
struct MemberList {
  std::uint32_t descriptor = 0;
  std::uint32_t size = 0;
  std::string tag;
  std::vector<VarRecord> members;
};

struct DebugRecord {
  FuncRecord* func = nullptr;
  std::string text;      // the file name part of the entry's text
  std::string funcname;  // function name, or the function a line lies in
  std::uint32_t value = 0;
  std::uint8_t kind = 0;
  std::uint8_t flags = 0;
  std::uint8_t flags2 = 0;
  std::uint16_t line = 0, col = 0, line2 = 0, col2 = 0;
  std::uint32_t count = 0;
  std::uint32_t cycles = 0;
  std::uint32_t loc = 0;
};
using RecordList = std::list<DebugRecord>;
using RecordIt = RecordList::iterator;

struct FuncRecord {
  FileRecord* file = nullptr;
  DebugRecord* start = nullptr;
  DebugRecord* entry = nullptr;
  DebugRecord* end = nullptr;
  std::uint8_t activity = 0;  // 1 on, 0 off, 2 an off function entered while stepping
  std::uint8_t activity2 = 0;
  std::uint8_t context = 0;
  std::uint32_t firstline = 0, lastline = 0;
  std::uint32_t type = 0;
  std::uint32_t descriptor = 0;  // its function descriptor in the debug tables, 0 for none
  std::uint32_t callcount = 0;
  std::uint32_t cycles = 0;
  std::uint32_t nxref1 = 0, nxref2 = 0;
  std::string name;  // empty: a file scope; ".": an assembler module
  // A C function: its frame lives from its start to its end, whether it is on or off (off,
  // a step does not stop in it); an assembler module's only while a step stands in it.
  bool cfunction() const { return !name.empty() && name[0] != '.'; }
  std::string argtext, rettext;
  std::string entrytext;  // the stack window's line of a call when it has no arguments
  // The bytes that the stack window's line of a call reads where the call leaves them: an
  // address, or an offset from the frame base (`relative`), and a count. Planned at the first
  // call whose line waits (`Debugger::captureentry`), with the one span of memory that holds
  // them all, which a call keeps in one copy: from `spanat` (an address, or an offset from the
  // frame base where `spanrelative`), `spansize` bytes.
  struct ArgBytes {
    std::uint16_t address;
    std::uint16_t size;
    bool relative;
  };
  std::vector<ArgBytes> argbytes;
  // How a call keeps its line: not planned yet; its name alone (no arguments); the registers
  // and the span; not at all, told at once (the span would be larger than a capture keeps).
  enum class ArgPlan : std::uint8_t { unplanned, name, span, atonce };
  ArgPlan argsplanned = ArgPlan::unplanned;
  std::uint16_t spanat = 0;
  std::uint16_t spansize = 0;
  bool spanrelative = false;
  // Timing of the calls in progress (own, total) and the extremes over finished calls.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> timing;
  std::uint32_t minown = 0, maxown = 0, mintotal = 0, maxtotal = 0;
  std::uint32_t onstack = 0;  // its frames on the shadow call stack (`Frames` counts them)
  // Variables: arguments ascending by offset, the other non-statics, an empty slot, statics.
  std::vector<VarRecord> vars;
  std::size_t nargs = 0, nlocals = 0, firstlocal = 0, statics = 0, nstatics = 0;
  // The arguments that a stack window line shows.
  std::size_t frameargs() const { return std::min({firstlocal, nlocals, vars.size()}); }
  std::uint16_t space = 0;
  bool usesregs = false;
  std::uint32_t retderivs = 0;  // its return type's derivation words in the tables
  // The chronology: per slot the entry or resume time and the exit or suspend time of a
  // stretch of the function's running, ten slots a block; `chronslot` is the next slot of
  // the newest block.
  struct ChronBlock {
    std::array<std::uint32_t, 10> in{}, out{};
  };
  std::vector<ChronBlock> chron = std::vector<ChronBlock>(1);
  std::uint16_t chronslot = 0;
};

struct FileRecord {
  std::list<FuncRecord> funcs;  // ascending by start location; the file scope last
  const DebugRecord* option = nullptr;
  std::uint32_t flags = 0;
  std::uint32_t firstline = 0, lastline = 0;
  std::vector<const DebugRecord*> defrecs;
  std::vector<std::string> deftexts;
  std::string name;
  std::uint8_t model = 0;
  std::uint8_t context = 0;
};

// The debug information: records, files, functions and types.
class DebugInfo {
 public:
  explicit DebugInfo(Debugger& d) : d(d) {}
  DebugInfo(const DebugInfo&) = delete;
  DebugInfo& operator=(const DebugInfo&) = delete;

  // An entry of the container's debug section, its location already relocated.
  struct RawEntry {
    std::uint32_t location;
    std::uint8_t type;
    std::uint8_t section;
    std::string text;
  };
  // A new program comes: the counts of its entries and the second context start afresh.
  void begin();
  // The entries become the record list, normalised so that every line belongs to a function;
  // a list that cannot be normalised is reported and dropped whole.
  void load(const std::vector<RawEntry>& entries);
  // The files and functions from the tables (the debug section's bytes, read only during
  // the build), checked against the records; then the modules' sections and the address
  // index. Tables that contradict the records are reported and everything dropped.
  void build(std::span<const std::uint8_t> tables);
  // Drops the records, files, functions and types.
  void clear();

  RecordList& records() { return debugrecs; }
  const RecordList& records() const { return debugrecs; }
  std::list<FileRecord>& files() { return filelist; }
  const std::list<FileRecord>& files() const { return filelist; }
  // Whether a file of the second execution context was read.
  bool secondcontext() const { return second; }
  // Whether the program has string records (the functions' cross-reference counts are read).
  bool xrefs() const { return stringsflag; }

  FileRecord* findfile(std::string_view name);
  FuncRecord* findfunc(std::string_view name, const FileRecord* file);
  // The record of a kind among those at the address of `at` (the last line record, else the
  // first of the kind); the list's end for none.
  RecordIt findreckind(RecordIt at, std::uint8_t kind);
  RecordIt findlinerec(RecordIt from, std::string_view file, int line, int column, bool exact);
  // A file-scope variable of a storage class, by name and file.
  const VarRecord* findfilevar(std::string_view name, std::string_view file, std::uint8_t cls);

 private:
  bool normalise();
  void readdebuginfo(const DebugRecord& marker, const DebugRecord* option);
  void builddefines();
  std::uint32_t debugword(std::uint32_t address) const;
  std::string debugstr(std::uint32_t address) const;
  // C variables and types (types.cpp).
  void readlocals(std::uint32_t table, FuncRecord& func);
  bool readtypeinfo(VarRecord& var, std::uint32_t entry);
  bool readentry(VarRecord& var, std::uint32_t entry);
  MemberList* memberlist(std::uint32_t descriptor);
  void functexts(FuncRecord& func);
  // The space table of the file being read: 16 mappings, from its option table when it has one.
  void readoptiontable(std::uint32_t address);
  std::uint16_t mapspace(std::uint32_t word) const;

  Debugger& d;
  RecordList debugrecs;
  std::list<DebugRecord> optionrecs;
  std::list<DebugRecord> stringrecs;
  std::list<FileRecord> filelist;
  std::list<MemberList> memberlists;
  std::size_t filemarkers = 0, funcstarts = 0;
  bool stringsflag = false;
  bool second = false;
  bool debugfault = false;  // the tables broke a limit: reported once per load
  std::span<const std::uint8_t> tables;  // the debug section, during the build
  std::array<std::uint16_t, 16> spacetable{};
  bool spacetableon = false;
};

}  // namespace kiv
