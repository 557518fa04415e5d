// The code generator's state: one `CgContext` per run of cg05, holding the options, the input
// records, the output text, the sections and declaration lists, the data that the records of
// a unit leave behind (space names, pools, the switch in hand) and the per-function state.
//
// The intermediate file is decoded by the shared codec (parser/ir); cg05 never parses a field
// itself, except the reader's own records 0, 208, 209 and 254, which the parser does not write.
// Every part of the generator is a set of free functions over this context, declared at the
// end and grouped by the file that defines them, so tests run the whole pass in-process again
// and again. Nothing here is global.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "debuginfo/debuginfo.h"
#include "parser/ir/irformat.h"
#include "support/outputfile.h"

namespace cg05 {

inline constexpr const char* kVersion = "V4.3.2";
inline constexpr const char* kDate = "29 Apr 2010";
// The run-time library's page-zero cells, as `emit` spells them ('~' writes '_').
inline constexpr const char* kLongRegister = "c~lreg";
inline constexpr const char* kRegisterCell = "c~reg";
inline constexpr const char* kHighCell = "c~h";

// ---- options -------------------------------------------------------------------------------

struct CgOptions {
  int a = 0;      // no VL: lines after #asm text in functions
  int bss = 0;    // no bss section: uninitialised objects stay in data
  int ct = 0;     // constants in the text section
  int dl = 0;     // line information
  std::optional<std::string> e;  // error file
  int f = 0;      // full source display
  int l = 0;      // listing directives
  int na = 0;     // equates not made public
  int no = 0;     // no optimizer: no marker lines
  std::optional<std::string> o;  // output file
  int nsh = 0;    // frames allocated here
  int sf = 0;     // each function in a section of its own
  int v = 0;      // verbose
};

// ---- names, types, space words -------------------------------------------------------------

// Modifier flags: what a mapped space word says about an object or function.
enum ModFlag : std::uint16_t {
  kModNear = 0x0001, kModZeroPage = 0x0002, kModEeprom = 0x0004, kModInterrupt = 0x0010,
  kModBuiltin = 0x0020, kModFar = 0x0040, kModVolatile = 0x0080, kModConst = 0x0100,
  kModFunction = 0x0200, kModTiny = 0x0400, kModNoShare = 0x0800, kModAxReg = 0x1000,
  kModNoSave = 0x2000, kModSaveLong = 0x4000,
};

// A section word (record 204) with this bit names a section of bit objects, which the
// section's flags then carry as kModBitSection.
inline constexpr std::uint16_t kSpaceBitSection = 0x0100;
inline constexpr std::uint16_t kModBitSection = 0x1000;

// The memory-space bits of a space word: a value, not a set of bits.
inline constexpr std::uint16_t kSpaceModel = 0x3000;

// A name as the generator writes it: '>' and the label's octal digits (least significant
// first), then '<', the class mark and the characters. `chars` holds the characters alone.
struct NameText {
  std::string text;
  std::string chars;
  char mark = 0;  // '@' function, '^' returning double, '&' returning a structure, '!' bit, 0
  bool isfunction() const { return mark == '@' || mark == '^' || mark == '&'; }
  bool islabel() const { return !text.empty() && text[0] == '>'; }
};

// Size classes of the generator's ClassWord (the low 4 bits): the intermediate file's type
// codes, and arrays and bits of the generator's own.
enum SizeClass : std::uint8_t {
  kChar = ir::kTChar, kUChar = ir::kTUChar, kInt = ir::kTInt, kBits16 = ir::kTBits16, kUInt = ir::kTUInt,
  kLong = ir::kTLong, kBits32 = ir::kTBits32, kULong = ir::kTULong, kFloat = ir::kTFloat, kDouble = ir::kTDouble,
  kPointer = ir::kTPointer, kArray = 12, kBits8 = ir::kTBits8, kRecord = ir::kTRecord, kBit = 15,
};

// A type descriptor as the generator holds it.
struct GenType {
  std::uint16_t classword = 0;  // size class, bit position << 4, bit width << 10
  std::uint16_t flags = 0;      // modifier flags of the value
  std::uint16_t pointee = 0;    // modifier flags of what a pointer points to
  std::int32_t size = 0;        // structures
  std::uint8_t sizeclass() const { return classword & 0x0F; }
};

// The generator's operators beside the intermediate file's (ir::ExprCode): the comparison that
// sets the condition codes for a branch, the structure copy, and the address of a structure
// value that is no object (a call's result, whose member is read: mk().d).
enum GenOp : std::uint16_t { kOpBlockCopy = 164, kOpCompare = 174, kOpAddressOf = 256 };

// The generator's expression node. A leaf keeps its name, value, storage kind and address
// level; an operator its operands. Trees are built per statement and dropped after it.
struct GenNode {
  std::uint16_t op = 0;  // 0 leaf
  GenType type;
  NameText name;         // leaf; a pooled constant refers to its label
  std::int32_t value = 0;
  std::uint8_t storage = 0, level = 0;
  std::string text;      // inline text of the _asm calls
  std::vector<GenNode> operands;
};

// ---- sections ------------------------------------------------------------------------------

enum SectionType : int {
  kSecData = 1, kSecConst = 2, kSecText = 4, kSecBss = 8, kSecBsct = 16, kSecUbsct = 24,
  kSecEeprom = 32, kSecDebug = 64, kSecBit = 128,
};

struct SectionNode {
  std::string name;
  int type = 0;
  bool declared = false;
  bool predefined = false;
};

// A request kind and the section that serves it.
struct SectionSlot {
  int kind;
  int type;
  int node;  // index into CgContext::sections
};

// ---- the record stream ---------------------------------------------------------------------

// One record as the reader hands it out. Codes the codec's schema does not hold (0, 208, 209,
// and the pseudo-code of a prepared switch) carry no fields.
struct InRecord {
  std::uint8_t code = 0;
  std::vector<ir::Field> fields;
  std::string_view damage;  // a record the codec could not read: the panic it ends the run with
  std::string fault;        // a value out of its field's range: the run ends with it
  std::size_t offset = 0;   // where it begins in the file
};

// Records the reader passes over; the parser never writes them.
inline constexpr std::uint8_t kRIgnored1 = 208, kRIgnored2 = 209;

// The pseudo-code by which the reader hands a prepared 1- or 2-byte switch to the function loop.
inline constexpr std::uint8_t kPreparedSwitch = 191;

// Names in the order of their first use, each once. A unit may name thousands (the frames of
// the functions it calls): each is found by its name, not by a search of the list.
class OrderedNames {
 public:
  void add(std::string_view name) {
    if (seen_.insert(std::string(name)).second) order_.emplace_back(name);
  }
  // Forgets the names added after the first `n`.
  void truncate(std::size_t n) {
    while (order_.size() > n) {
      seen_.erase(order_.back());
      order_.pop_back();
    }
  }
  std::size_t size() const { return order_.size(); }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }
  auto rbegin() const { return order_.rbegin(); }
  auto rend() const { return order_.rend(); }

 private:
  std::vector<std::string> order_;
  std::set<std::string, std::less<>> seen_;
};

// The intermediate file, read in pieces: its records are decoded one at a time from the bytes
// in hand, which are read on as a record needs them and dropped once decoded, so that a run
// holds a function's records, never the whole file.
struct InputWindow {
  InputWindow() = default;
  InputWindow(const InputWindow&) = delete;
  InputWindow& operator=(const InputWindow&) = delete;
  ~InputWindow() {
    if (file) std::fclose(file);
  }
  std::FILE* file = nullptr;
  std::string bytes;      // the bytes in hand
  std::size_t start = 0;  // the file offset of bytes[0]
  std::size_t pos = 0;    // the file offset of the next byte not yet decoded
  bool ended = false;     // the file has no byte after those in hand
};

// ---- the context ---------------------------------------------------------------------------

struct CgContext {
  CgContext(std::ostream& out, std::ostream& err) : out(out), err(err) {}

  CgOptions opt;
  std::ostream& out;  // standard output
  std::ostream& err;  // error stream

  // files
  std::string inputname;
  InputWindow input;
  std::deque<InRecord> records; // decoded, not yet taken (one looked at ahead)
  int rangeswitch = 0;          // the value size of the switch whose cases are being decoded
  support::OutputFile outfile;  // -o
  support::OutputFile errfile;  // +e

  // diagnostics
  bool errors = false;
  std::string sourcefile;       // " name" of the last file record, for "#error" lines
  std::string sourcefileverb;   // the same name between two verbatim bytes, for directives
  std::string sourcedir;
  long listedline = 0;          // the last source line listed (-l) of that file
  std::string asmlabel;         // the local label of #asm text in functions ($L)
  std::string asmline;          // a line of #asm text that goes on in the next record
  long line = 0;
  std::string function;         // name text of the current function

  // header
  std::uint8_t headeroptions = 0;
  bool nopromote = false;
  bool debug = false;
  std::string parsername, parserversion, parserdate;

  // output
  std::string output;
  bool verbatim = false, comment = false, skipmark = false, pendingpercent = false;
  std::string pendinglabel;     // defined at the next line end
  int labelcounter = 0;         // generated labels 2, 4, 6, ...
  int poolfloor = 0;            // never restored below the last pool label

  std::vector<SectionNode> sections;
  std::vector<SectionSlot> slots;
  int current = kSecText;       // type of the current section; 0 forces the next line
  OrderedNames routines;                // run-time routines in order of first use
  OrderedNames zeropage;                // page-zero externals in order of first use
  bool usedlreg = false, usedreg = false, usedh = false;
  // Frames allocated here (-nsh, noshare) by their functions' names until the functions are made
  // public, and the names made public: a frame is public when its function is (the public
  // records come after the functions); the others are the unit's own.
  std::map<std::string, std::string> ownframes;
  std::set<std::string> publics;

  // data records
  std::uint16_t nextspace = 0x0080;
  std::uint16_t spacebits[16] = {};     // bits assigned to the declarable space names
  bool inlist = false;                  // a run of equates turned the listing off
  bool toplevelasm = false;             // a run of top-level #asm text is open
  std::string lastconst;                // the last labelled constant object
  std::map<std::uint32_t, std::string> longpool;
  std::map<std::string, std::string> farcalls;  // the far-call table: a label per function name
  std::uint16_t fnfirstline = 0, fnlastline = 0;   // record 251
  // a switch prepared by record 185 for the function loop
  std::uint16_t switchlabel = 0, switchdefault = 0, switchsize = 0;
  std::vector<std::uint16_t> switchtargets;  // the labels of the function's 4-byte switch tables

  // function
  NameText fn;
  std::uint16_t fnflags = 0;
  std::int32_t fnvalue = 0;
  std::string framename;
  std::string caller;             // the caller in call-graph lines: see evaluate.cpp's call
  bool recursive = false;         // the function calls itself (recursion.cpp)
  bool selfcall = false;          // the next call of the function by itself is made as it stands
  std::int32_t stagebytes = 0;    // the arguments' staging area after the frame's arguments
  std::int32_t resultbytes = 0;   // a self-call's structure result, after the staging area
  std::map<std::string, std::set<std::string>> callgraph;  // the unit's direct calls, by caller
  // For the same check: the functions that call through a pointer, those whose address the unit
  // takes (as a value or in a table), and its interrupt functions, which no pointer call enters.
  std::set<std::string> pointercallers, addressed, interrupts;
  // The calls of the function already reported as errors (by their line and node): another
  // attempt at the same statement says nothing more.
  std::set<std::pair<long, const void*>> reportedcalls;
  std::int32_t framedepth = 0;
  std::int32_t argsize = 0;
  std::uint8_t spillflags = 0;
  std::uint8_t spillcells = 0;    // the spill cells the code uses (SpillCell bits, function.h)
  std::uint16_t fnstartline = 0;  // record 188
  bool reachable = true;
  // Frame temporaries: below the locals (the depth of the function's frame record, taken at
  // the first temporary), free again at the next statement; `framedepth` keeps the lowest.
  std::string tempframe;          // the frame `tempbase` belongs to
  std::int32_t tempbase = 0, tempdepth = 0;
  // The search for an evaluation order of a statement's operands (evaluate.cpp): its attempts
  // and the budget that bounds them, from the statement's size; the subtrees that could not
  // be evaluated with the registers then free, which fail again the same way.
  struct Search {
    bool active = false;
    long attempts = 0, budget = 0;
    bool reported = false;
    std::set<std::string> failed;
  } search;
  // Set while an operator is tried again with its byte elements reached through a pointer
  // (evaluate.cpp): their indexed form holds X, which the operator's row may need.
  bool nobyteindex = false;
  // The structure copy whose value its statement leaves unused (the statement's root); any
  // other copy's value is its place, read again (evaluate.cpp).
  const GenNode* unusedcopy = nullptr;

  // code buffer: the templates' text in the output layer's form, and its estimated size
  std::string codebuf;
  int codesize = 0;

  // The run-time cells the function in hand writes, or lets a routine or a call change
  // (CellUse bits): what an interrupt function saves and restores.
  std::uint8_t fncells = 0;
};

enum CellUse : std::uint8_t {
  kUsesReg = 0x01,   // c_reg
  kUsesPair = 0x02,  // c_reg+1 (the cell used as a pair)
  kUsesH = 0x04,     // c_h, and c_h-1 and c_h+1 that the library's access routine changes
  kUsesLreg = 0x08,  // c_lreg
  kUsesCall = 0x10,  // a function is called
  kUsesWork = 0x20,  // a run-time routine is called: the library's work cells change
};

// Notes that the function's code writes the run-time cells `cells` (CellUse bits), for the
// external declarations of the unit and an interrupt function's saves.
void usecells(CgContext& ctx, std::uint8_t cells);

// What an attempt to generate code must undo when it fails: the code written and its size,
// the labels made (never below the constant pool's), the frame temporaries, the cells and
// routines noted.
class Snapshot {
 public:
  explicit Snapshot(CgContext& ctx);
  void restore() const;

 private:
  CgContext& ctx_;
  std::size_t buf_, routines_, zeropage_;
  int size_, labels_;
  std::int32_t framedepth_, tempbase_, tempdepth_;
  std::string tempframe_;
  bool usedlreg_, usedreg_, usedh_;
  std::uint8_t fncells_, spillcells_;
};

// ---- diag.cpp ------------------------------------------------------------------------------

enum class CgMsg : int;
enum class CgLine : int;
void reporterr(CgContext& ctx, CgMsg message, std::string_view argument = {});
// A diagnostic that ends the run (status 1, no output).
[[noreturn]] void fatal(CgContext& ctx, CgMsg message, std::string_view argument = {});
[[noreturn]] void panic(CgContext& ctx, std::string_view tag);
// Closes the +e file: "errors reported in" after errors, else the file is removed.
void closeerrfile(CgContext& ctx);
std::string formatline(CgLine line, std::string_view argument = {});

// ---- numbers.cpp ---------------------------------------------------------------------------

// Digits of `value`: radix 0 is 10, a negative radix a signed conversion.
std::string numtext(std::int64_t value, int radix);
// '>' and the octal digits of n, least significant first.
std::string labelname(std::uint32_t n);
// Packs the host double of the intermediate file (eight bytes, low first) into the target's
// format: big-endian IEEE single (first four bytes) or double. A value outside the single
// range is reported and written as infinity or a zero of its sign.
std::vector<std::int16_t> packreal(CgContext& ctx, double value, bool isdouble);

// ---- output.cpp ----------------------------------------------------------------------------

// One argument of `emit`: a number or a text.
struct EmitArg {
  EmitArg(std::string_view s) : text(s), istext(true) {}
  EmitArg(const std::string& s) : text(s), istext(true) {}
  EmitArg(const char* s) : text(s), istext(true) {}
  template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
  EmitArg(T n) : number(static_cast<std::int64_t>(n)) {}
  std::string_view text;
  std::int64_t number = 0;
  bool istext = false;
};

void emit(CgContext& ctx, std::string_view format, std::initializer_list<EmitArg> args = {});
// Writes text as it stands (a record 254 message, a listing line).
void emitraw(CgContext& ctx, std::string_view text);
// The string of a debug directive from its parts, to be formatted by `emit`: names between
// verbatim bytes go out as written, and so does the '~' before a function's name.
std::string debugtext(std::uint8_t kind, debuginfo::EntryText parts);
std::string newlabel(CgContext& ctx);
void makesections(CgContext& ctx);
void selsection(CgContext& ctx, int kind);
// Writes the current section's line again (after text that may have switched sections).
void rewritesection(CgContext& ctx);
void namedsection(CgContext& ctx, std::uint16_t flags, const std::string& name);
void needroutine(CgContext& ctx, std::string_view name);
void needzp(CgContext& ctx, std::string_view name);
void putbanner(CgContext& ctx);
void putend(CgContext& ctx);

// ---- reader.cpp ----------------------------------------------------------------------------

// Opens the intermediate file (a regular file); false when it cannot be.
bool openinput(CgContext& ctx, const std::string& path);
std::uint8_t getbyte(CgContext& ctx);
std::string getstr(CgContext& ctx);
// The next record, without taking it; `take` takes it.
InRecord& peekrecord(CgContext& ctx);
InRecord takerecord(CgContext& ctx);
NameText getname(const ir::SymbolName& name);
GenType gettype(CgContext& ctx, const ir::TypeDesc& type);
std::uint16_t mapspaces(CgContext& ctx, std::uint16_t word);
// Reads and handles data records; returns the first record it does not handle.
InRecord readrecords(CgContext& ctx, bool infunction);
// Whether the #asm record `r` ends in the middle of its line, which the next record goes on with.
bool continuesline(CgContext& ctx, const InRecord& r);
// The label of a 32-bit constant in the constant section, made once per value and run.
std::string longconst(CgContext& ctx, std::uint32_t value);
// The label of the far-call table's entry of the function named by `name` (its name text): the
// function's far address, its page word and its address word, in the constant section, made
// at the first use of the name in the unit.
std::string farcall(CgContext& ctx, const std::string& name);

// ---- trees.cpp -----------------------------------------------------------------------------

GenNode readexpr(CgContext& ctx, const ir::Node& tree);
// The two sides of a conditional jump given one class as a relation's are (a bit-field read
// into the other's class, an int against an unsigned compared unsigned).
void balancejump(GenNode& left, GenNode& right);
// A leaf of a class up to unsigned long without storage kind and address level (a number or
// an address constant); a constant when it has no name either; a named one when it has.
bool isplainleaf(const GenNode& node);
bool isconstleaf(const GenNode& node);
bool isnamedleaf(const GenNode& node);
bool isbitfield(std::uint8_t sizeclass);
// ((1 << width) - 1) << position of a bit-field's class word.
std::uint32_t fieldmask(std::uint16_t classword);
// Flags with a builtin or interrupt bit keep only those and volatile, axreg and nosvf.
std::uint16_t flagsnorm(std::uint16_t flags);
bool isassignop(std::uint16_t code);
// Whether a value of class `from` is converted before an operation of class `to` takes it: a
// narrower value, or an integer meeting a float.
bool needswiden(std::uint8_t from, std::uint8_t to);
// Whether a constant of this value keeps its value as a class `cls` operand of a comparison
// (a bit-field's only 0 and 1, which every field holds).
bool fitsclass(std::int64_t value, std::uint8_t cls);

// ---- pass.cpp ------------------------------------------------------------------------------

int runpass(CgContext& ctx, std::vector<std::string> words);

}  // namespace cg05
