// The assembler's state: one `AsmContext` per run of ca05, holding the options, the symbol and
// name tables, the sections, the input stack, the conditional stack, the listing and the
// debug records, together with the types they are made of.
//
// Every part of the assembler is a set of free functions over this context (declared at the
// end, grouped by the file that defines them), so a test or the fuzz target can run the whole
// assembler in-process again and again. Nothing here is global.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "debuginfo/debuginfo.h"
#include "objfile/objfile.h"
#include "support/countdown.h"
#include "support/outputfile.h"
#include "support/runfiles.h"

namespace ca05 {

struct AsmSection;
struct AsmSymbol;
struct AsmContext;

// ---- values --------------------------------------------------------------------------------

// Kind of a value: bits 0-1 the relocation class, then the selections applied to it.
enum ValueKind : std::uint8_t {
  kAbsolute = 0, kRelAddr = 1, kRelByte = 2, kRelLong = 3,
  kProgSel = 0x10, kHighSel = 0x40, kPageSel = 0x80
};

struct AsmValue {
  std::int32_t value = 0;
  AsmSymbol* sym = nullptr;
  AsmSection* section = nullptr;
  std::uint8_t kind = kAbsolute;
  bool absolute() const { return kind == kAbsolute; }
};

// ---- symbols -------------------------------------------------------------------------------

enum SymState : std::uint16_t {
  kPredefined = 0x0001, kSetSym = 0x0002, kRegister = 0x0004, kIfdefTested = 0x0008, kAlias = 0x0010,
  kAuxLabel = 0x0040, kLocalLabel = 0x0080, kBitSymbol = 0x0100, kLiteral = 0x0200
};

// A large source makes tens of thousands of these: what few symbols carry (a text literal, the
// cross-reference's lines) is held apart, behind a pointer.
struct AsmSymbol {
  std::string name;
  std::unique_ptr<std::vector<long>> refs;  // global lines on which the symbol was met (cross-reference)
  std::unique_ptr<std::string> text;        // text literal
  const std::string* file = nullptr;  // file of the definition, or of the first reference
  AsmSymbol* alias = nullptr; // the symbol an alias stands for
  AsmSection* section = nullptr;
  std::int32_t defglobal = 0;  // global line of the definition
  std::int32_t line = 0;       // line of the definition in its file; 0 undefined, -1 multiply defined
  std::int32_t firstref = 0;   // line of the first reference
  int index = 0;              // object index (0: none)
  std::uint32_t size = 0;     // bytes stored or reserved behind a label
  int scope = 0;              // local labels: the scope they were made in
  std::int32_t value = 0;
  int definedpass = 0;        // pass in which the symbol was last defined
  std::uint16_t state = 0;
  std::uint8_t flags = 0;     // object flags (objfile::SymbolFlag)
  std::uint8_t bucket = 0;
  const std::string& filename() const;
};

// Names are short: compared in line, without a call to the C library.
constexpr bool samename(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

struct SameName {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return samename(a, b); }
};

// The symbols. Their records never move (the slot of a dropped one is taken again); each of
// 256 hash buckets keeps its records in the order they were made, and a walk of the table
// visits the buckets newest first (the order in which object indexes are given). An index by
// name and scope (open addressing over a power-of-two table) finds a record.
class SymbolTable {
 public:
  class iterator {
   public:
    iterator(const SymbolTable* table, std::size_t group) : table_(table), group_(group) {}
    AsmSymbol& operator*() const { return *records()[at_]; }
    iterator& operator++() {
      if (++at_ == records().size()) {
        ++group_;
        at_ = 0;
      }
      return *this;
    }
    bool operator==(const iterator& other) const { return group_ == other.group_ && at_ == other.at_; }

   private:
    // group_ counts the buckets from the newest, at_ the records within it; no bucket in the
    // order is empty.
    const std::vector<AsmSymbol*>& records() const {
      return table_->buckets_[table_->order_[table_->order_.size() - 1 - group_]];
    }
    const SymbolTable* table_;
    std::size_t group_;
    std::size_t at_ = 0;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, order_.size()}; }

  // The record of `name` in `scope` (0 for a name that is not a local label).
  AsmSymbol* find(std::string_view name, int scope) const;
  // A blank record for a name not in the table, at the end of its bucket.
  AsmSymbol* add(std::string_view name, std::uint8_t bucket, int scope);
  // Drops the records `drop` selects; the others keep their order.
  void drop(const std::function<bool(const AsmSymbol&)>& drop);
  // Gives back the index by name while no name is looked up, and builds it again.
  void releaseindex();
  void rebuildindex();

 private:
  struct Slot {
    std::uint64_t hash = 0;
    AsmSymbol* sym = nullptr;
  };
  void index(AsmSymbol* sym);
  // The records, in blocks of a fixed count that never move (a deque's small blocks would
  // waste a fifth of the space).
  static constexpr std::size_t kBlock = 256;
  std::vector<std::unique_ptr<AsmSymbol[]>> store_;
  std::size_t used_ = kBlock;  // records taken in the last block
  std::vector<AsmSymbol*> spare_;
  std::array<std::vector<AsmSymbol*>, 256> buckets_;
  std::vector<std::uint8_t> order_;  // the buckets in use, oldest first
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// ---- name table ----------------------------------------------------------------------------

struct DirectiveRow;

struct Macro {
  std::vector<std::string> params;  // named parameters (empty: numbered)
  bool named = false;
  std::vector<std::string> body;
};

enum class NameKind : std::uint8_t { directive, instruction, macro };

enum NameFlag : std::uint8_t {
  kDirective = 0x01, kNeedsLabel = 0x02, kInstruction = 0x04, kMacroName = 0x08, kEndsBody = 0x10,
  kNotListed = 0x20, kInFalse = 0x40, kDebugDirective = 0x80
};

struct NameEntry {
  NameKind kind = NameKind::directive;
  const DirectiveRow* directive = nullptr;
  int firstrow = 0;
  std::shared_ptr<Macro> macro;
  std::uint8_t flags = 0;
};

using DirectiveHandler = void (*)(AsmContext&, const DirectiveRow&, const std::string& label);

struct DirectiveRow {
  const char* name;
  DirectiveHandler handler;
  std::uint8_t arg;
  std::uint8_t flags;
};

// ---- instruction set -----------------------------------------------------------------------

enum AddrMode : std::uint8_t {
  kInh = 0, kDir = 1, kExt = 2, kImm = 3, kBit = 4, kIx = 5, kIx1 = 6, kIx2 = 7, kRel = 0x80, kBitRel = 0x84
};

struct OpcodeRow {
  std::uint8_t opcode;
  std::uint8_t mnemonic;
  std::uint8_t mode;
  std::uint8_t cycles;
};

// ---- sections ------------------------------------------------------------------------------

// A jump stub: a jmp already emitted to a target, identified by its symbol, section and
// value, so that a far branch to the same target can branch to it.
struct StubKey {
  std::int32_t value;
  const AsmSymbol* sym;
  const AsmSection* section;
  bool operator==(const StubKey&) const = default;
};

struct StubHash {
  std::size_t operator()(const StubKey& k) const {
    return std::hash<std::int64_t>{}(k.value) ^ (std::hash<const void*>{}(k.sym) * 31) ^ (std::hash<const void*>{}(k.section) * 17);
  }
};

enum SectionState : std::uint16_t { kAuxiliary = 0x01, kInUse = 0x02, kClosed = 0x04 };

// The bytes that hold a run of bits.
constexpr std::uint32_t bitbytes(std::uint32_t bits) { return bits / 8 + (bits % 8 != 0); }

struct AsmSection {
  std::uint8_t attrs = 0;  // objfile::SectionAttr bits
  std::string name;
  std::uint16_t state = 0;
  int number = 0;     // creation count
  int objnumber = 0;  // number in the object file (0: dropped)
  std::uint32_t loc = 0;
  std::uint32_t mark = 0;
  std::uint32_t origin = 0;
  std::unordered_map<StubKey, std::uint32_t, StubHash> stubs;  // target -> address of its jmp
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> relocs;
  int boundnumber = -1;  // old-syntax section number bound to it
  // In a bit section the location counts bits, so that an address there is byte x 8 + bit,
  // as a bit symbol's value is.
  bool bits() const { return (attrs & objfile::kBit) != 0; }
  std::uint32_t address() const { return bits() ? origin * 8 + loc : origin + loc; }
};

// ---- scanner -------------------------------------------------------------------------------

enum class Tok : std::uint8_t {
  End, Comma, Colon, Hash, At, Dollar, LParen, RParen, LBrack, RBrack, Plus, Minus, Star, Slash, Percent,
  Shl, Shr, Lt, Le, Gt, Ge, Eq, Ne, Amp, AndAnd, Caret, Bar, OrOr, Tilde, Bang, String, Number, Ident,
  Selector, Backslash, Other
};

enum Selector : std::uint8_t { kSelHigh, kSelLow, kSelPage, kSelPhigh, kSelPlow, kSelStrlen };

struct Token {
  Tok code = Tok::End;
  std::int32_t number = 0;
  std::string_view text;  // identifier text or string contents
  int selector = 0;
};

struct Scanner {
  std::string_view text;
  std::size_t pos = 0;
  struct Saved {
    std::string_view text;
    std::size_t pos;
  };
  std::vector<Saved> literals;
  std::array<Token, 5> back{};
  int nback = 0;
  std::string strbuf[2];  // string constants (two may be alive: ifc "a","b")
  int strslot = 0;
  bool bodymode = false;  // '\\' sequences belong to identifiers (macro bodies)
  bool csuffix = false;   // C suffixes l, L, u, U after numbers are skipped (#define)
};

// ---- input ---------------------------------------------------------------------------------

struct SourceFile {
  std::string name;
  long line = 0;
  const std::string* kept = nullptr;  // the name as the symbols keep it (AsmContext::filenames)
};

struct Expansion {
  std::shared_ptr<Macro> macro;
  std::vector<std::string> args;
  int invocation = 0;
  std::size_t bodyline = 0;
  std::size_t condlevel = 0;
  char suffix = 0;
  bool savedmlist = false;
  bool isrepeat = false;
  long repeatcount = 0;   // iterations left after the current one
  std::vector<std::string> items;
  std::size_t item = 0;
  bool toplevel = false;  // a repeat block at the outermost level is listed
};

// A source file's text: the file mapped into memory where the system allows it (its pages come
// from the file cache without a copy, many at a fault), else held in a string.
class SourceText {
 public:
  explicit SourceText(std::string text) : held_(std::move(text)), data_(held_.data()), size_(held_.size()) {}
  SourceText(const char* mapped, std::size_t size) : data_(mapped), size_(size), mapped_(true) {}
  SourceText(const SourceText&) = delete;
  SourceText& operator=(const SourceText&) = delete;
  ~SourceText();
  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }

 private:
  std::string held_;
  const char* data_;
  std::size_t size_;
  bool mapped_ = false;
};

struct InputFrame {
  char kind = 'F';
  SourceFile* record = nullptr;
  std::shared_ptr<const SourceText> text;
  std::size_t pos = 0;
  bool ended = false;
  std::unique_ptr<Expansion> expansion;
};

enum class Capture : std::uint8_t { none, macro, repeat };

struct CondFrame {
  char state;
  bool truth;
};

// ---- debug records -------------------------------------------------------------------------

struct DebugRecord {
  std::uint32_t location = 0;
  std::uint8_t type = 0;
  AsmSection* section = nullptr;
  std::string text;
};

// ---- layout prediction ---------------------------------------------------------------------

// One step of the first pass that places code: a label, or an instruction with the form that
// decides its size; a `section` item starts the steps of another section. 16 bytes: the
// record has an item for most lines of a large source.
enum class LayoutForm : std::uint8_t { label, fixed, branch, bitbranch, jump, section };

struct LayoutItem {
  LayoutForm form = LayoutForm::fixed;
  std::uint8_t opcode = 0;
  std::int32_t addend = 0;     // target = the symbol's value (0 without one) + addend; fixed: instructions in a row
  union {
    AsmSymbol* sym = nullptr;  // the label, or the symbol of a branch or jump target
    AsmSection* section;       // form section: the section of the items that follow
  };
};

// What the first pass records so that the label addresses the later passes settle on can be
// predicted without assembling the source again (layout.cpp). `valid` goes false as soon as a
// size may depend on a value the record does not follow.
struct LayoutRecord {
  bool recording = false;
  bool valid = true;
  bool insite = false;
  long reads = 0;                   // reads of values that move with the layout
  long pendingline = -1;            // line of such reads outside an instruction, not yet stored as data
  std::vector<LayoutItem> items;
  AsmSection* section = nullptr;    // section of the last item recorded
  std::vector<AsmSymbol*> forward;  // symbols read by instructions before their definition
};

// ---- options -------------------------------------------------------------------------------

struct AsmOptions {
  int a = 0, b = 0, c = 0, ff = 0, ft = 0, fill = 0, ge = 0, l = 0, md = 0, mi = 0, m = 0, pe = 0, pl = 0, p = 0;
  int si = 0, t = 0, u = 0, v = 0, xp = 0, xx = 0, x = 0;
  std::optional<std::string> errfile, header, listname, output, verilog;
  support::CountdownTable defines{128}, includes{128};
};

// ---- the context ---------------------------------------------------------------------------

struct AsmContext {
  AsmOptions opt;
  std::vector<std::string> includepath;
  std::vector<std::string> pathlists;  // include path entries read as lists of directories
  std::vector<std::string> sources;
  std::vector<std::string> readnames;  // every file the run read, for cc05 (outputs.cpp)
  std::string fixeddate;                                       // date stamp for tests
  std::unordered_map<std::string, std::string> memfiles;       // sources held in memory
  bool diskfiles = true;
  long maxlines = 20000000;
  bool predict = true;   // settle the layout from the first pass's record where it can
  bool prepareheap = false;  // ready the heap for the tables of a source at once
  std::unordered_map<std::string, std::shared_ptr<const SourceText>> filecache;  // files read for this source
  bool runaway = false;  // a pass hit the line limit: the source is given up
  // A first pass run only to learn what a source reads (assembler.cpp): nothing is written, no
  // message given, and the C sources of `.source` lines are noted as a listing would read them.
  bool quiet = false;
  // The run's files as the check of its outputs met them (outputs.cpp); with several sources
  // whose outputs exist already, each source's own reads are met with them before it writes.
  support::RunFiles runfiles;
  bool checkownreads = false;
  bool refused = false;  // a source read another's output: the run ends, nothing written

  // Per source file
  std::string source, objname, listname, date;
  std::size_t sourceindex = 0;  // its place among the sources
  int passno = 0;
  int errors = 0;        // errors counted for this source
  int totalerrors = 0;   // sources that failed
  bool changed = false;  // another pass is needed
  bool listingpass = false;
  bool xoff = false;     // -x switched off for the rest of the run
  bool xactive = false;  // line debug records for this source
  bool heldlisting = false;

  SymbolTable symbols;
  // Name table: 256 buckets by the hash of the lower-cased name; each name keeps its entries,
  // newest last (a macro hides the instruction or directive of the same name).
  struct NameSlot {
    std::string name;
    std::vector<NameEntry> entries;
  };
  std::array<std::vector<NameSlot>, 256> names;
  int scope = 0;
  bool anyliteral = false;
  AsmSymbol* lastlabel = nullptr;

  std::vector<std::unique_ptr<AsmSection>> sections;
  AsmSection offsetsec;
  AsmSection* cur = nullptr;
  AsmSection* offsetfrom = nullptr;  // section the offset pseudo-section came from
  std::vector<AsmSection*> savestack;
  // What each `section` statement of the first pass did, for the later passes to do again in
  // the same order: the section it made current, the open instance its `new` closed, and the
  // error it raised (shown again in the pass that lists the line).
  struct SectionStatement {
    AsmSection* section = nullptr;
    AsmSection* closed = nullptr;
    std::string error;
  };
  std::vector<SectionStatement> sectionsmade;
  std::size_t sectionstmt = 0;
  int newseen = 0, newmade = 0;  // `new` requests of the first pass, and fresh instances made
  int newstride = 1;             // only every newstride-th `new` is honoured
  std::array<AsmSection*, 256> boundnumbers{};

  Scanner scan;

  // Input
  std::list<SourceFile> files;
  std::vector<std::string> csources;  // C sources that `.source` opened for the listing
  std::set<std::string, std::less<>> filenames;  // every name a symbol's file names, for the run
  std::vector<InputFrame> inputs;
  long globalline = 0;
  long sourcelines = 0, prevsourcelines = 0;
  int invocation = 0;
  bool endseen = false;
  std::string mdline;
  int mdcolumn = 0;
  Capture capture = Capture::none;
  int capturedepth = 0;
  std::shared_ptr<Macro> capturebody;
  bool capturestore = false;
  std::vector<std::string> repeatitems;
  long repeatcount = 0;
  bool repeatlist = false;
  std::vector<CondFrame> conds;

  // Current line
  std::string line;
  bool lineexpanded = false;
  SourceFile* linefile = nullptr;
  long linenumber = 0;
  std::vector<std::uint8_t> linebytes;
  int linecycles = -1;
  std::uint32_t lineaddr = 0;
  AsmSection* linesection = nullptr;
  bool lineshowaddr = false;
  bool linevalue = false;
  std::int32_t linevaluebytes = 0;
  bool linelisted = true;
  bool lineerror = false;
  std::string lineerrortext;
  std::string linewarning;  // a warning of the line (not counted), reported with it
  bool skippast = false;  // "\\" in a macro line: look the operation up past the macro
  char opsuffix = 0;
  int insnsite = 0;
  std::vector<std::uint8_t> sitesizes;   // size of each instruction in the pass before
  std::vector<std::uint32_t> siteaddrs;  // and its address
  LayoutRecord layout;

  // Errors and listing
  support::OutputFile errfile;
  bool errfileused = false;
  std::string errwritten;  // what the error file holds, for the error stream if it is dropped
  std::string passmessages;
  int passerrors = 0;
  std::set<std::string> reported;  // errors already reported, each keyed by its line of the pass
  std::vector<std::string> passreported;
  support::OutputFile list;
  support::OutputFile verilog;
  bool listing = false;      // lines are being listed in this pass
  bool listfailed = false;   // the listing could not be created: no more tries for this source
  bool liston = true, clist = false, dlist = false, mlist = false;
  int plen = 66, pageline = 0, page = 0;
  struct TitleMark {
    long line;
    std::string text;
  };
  std::vector<TitleMark> titles, subtitles, prevtitles, prevsubtitles;
  std::string sfilename;
  long sfilebase = 0, sfileat = 0;
  SourceFile* sfilefile = nullptr;
  std::string cfilename;
  std::FILE* cfile = nullptr;
  long cfileline = 0, cwant = 0, clast = 0, cprevfirst = -1, cprevlast = -1;
  long clines = 0;  // C lines inserted into the listing in this pass
  int basedefault = 10;

  // Debug records
  std::vector<DebugRecord> debug;
  std::size_t debugpos = 0;
  bool debugrebuild = true;
  bool debugdiffers = false;
  long dbgfuncstart = 1;
  std::shared_ptr<Macro> prologue;

  AsmContext() = default;
  AsmContext(const AsmContext&) = delete;
  AsmContext& operator=(const AsmContext&) = delete;
  ~AsmContext();
};

// ---- textformat.cpp ------------------------------------------------------------------------
std::string strprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- scanner.cpp ---------------------------------------------------------------------------
void setline(AsmContext& ctx, std::string_view text);
Token gettoken(AsmContext& ctx);
void ungettoken(AsmContext& ctx, const Token& token);
Token peektoken(AsmContext& ctx);
Tok peekcode(AsmContext& ctx);  // the code of the next token, read without a token where it can
bool atend(AsmContext& ctx);
std::string_view restofline(AsmContext& ctx);
// The statement's operand written without quotes: the line's rest up to a comment, without
// trailing blanks, consumed; empty where a token was pushed back or a literal is being read.
std::string_view unquotedrest(AsmContext& ctx);
void skiprest(AsmContext& ctx);
bool readdigits(AsmContext& ctx, int base, std::int32_t& value);
std::size_t skipblanks(const char* text, std::size_t pos, std::size_t size);
// ASCII character classes of the assembly language (independent of the C locale).
constexpr bool isdigitc(char c) { return c >= '0' && c <= '9'; }
constexpr bool isalphac(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isidentstart(char c) { return isalphac(c) || c == '_' || c == '.'; }
constexpr bool isidentchar(char c) { return isalphac(c) || isdigitc(c) || c == '_' || c == '.' || c == '$'; }
constexpr char lowerc(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// ---- expr.cpp ------------------------------------------------------------------------------
AsmValue evalexpr(AsmContext& ctx);
AsmValue symbolvalue(AsmContext& ctx, AsmSymbol* sym);
bool fitssigned(const AsmValue& v);
bool fitsunsigned(const AsmValue& v);
bool definedvalue(const AsmValue& v);

// ---- symbols.cpp ---------------------------------------------------------------------------
AsmSymbol* lookupsym(AsmContext& ctx, std::string_view name);
AsmSymbol* findsym(AsmContext& ctx, std::string_view name);
bool isdefined(const AsmSymbol* sym);
void addname(AsmContext& ctx, std::string_view name, NameEntry entry);
const NameEntry* findname(AsmContext& ctx, std::string_view name, bool skipmacro = false);
void removemacros(AsmContext& ctx);
void initsymbols(AsmContext& ctx);
void finishsyms(AsmContext& ctx);
void resetsyms(AsmContext& ctx);
void dropsymbols(AsmContext& ctx, const std::function<bool(const AsmSymbol&)>& drop);
bool definepredefined(AsmContext& ctx, const std::string& text);
void definelabel(AsmContext& ctx, const std::string& name);
void setsymbol(AsmContext& ctx, AsmSymbol* sym, const AsmValue& v, bool isset);
void markchange(AsmContext& ctx);

// ---- sections.cpp --------------------------------------------------------------------------
void initsections(AsmContext& ctx);
void startsections(AsmContext& ctx);
void endsections(AsmContext& ctx);
void leaveoffset(AsmContext& ctx);
void emitbyte(AsmContext& ctx, std::uint8_t b);
void emitoperand(AsmContext& ctx, const AsmValue& v, bool isbyte);
void emitlong(AsmContext& ctx, const AsmValue& v);
void emitinfo(AsmContext& ctx, std::string_view text);
void advance(AsmContext& ctx, std::uint32_t count);
void addstub(AsmContext& ctx, const AsmValue& target, std::uint32_t address);
const std::uint32_t* findstub(AsmContext& ctx, const AsmValue& target);
AsmSection* sectionnamed(AsmContext& ctx, std::string_view name);
void dosection(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doswitch(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doorg(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dooffset(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doeven(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dosave(AsmContext& ctx, const DirectiveRow& row, const std::string& label);

// ---- objwriter.cpp -------------------------------------------------------------------------
void putreloc(AsmContext& ctx, objfile::RelocType type, const AsmValue& v);
void markfield(AsmContext& ctx);
bool writeobject(AsmContext& ctx);

// ---- opcodes.cpp / encoder.cpp -------------------------------------------------------------
extern const OpcodeRow* const kOpcodes;
extern const int kOpcodeCount;
void initcpu(AsmContext& ctx);
void encodeinsn(AsmContext& ctx, int firstrow);

// ---- layout.cpp ----------------------------------------------------------------------------
void layoutread(AsmContext& ctx, const AsmSymbol* sym, const AsmValue& v);
void layoutstored(AsmContext& ctx);
void layoutcheck(AsmContext& ctx);
void layoutlabel(AsmContext& ctx, AsmSymbol* sym);
void layoutitem(AsmContext& ctx, const LayoutItem& it, AsmSection* section);
void predictlayout(AsmContext& ctx);

// ---- statement.cpp / directives.cpp --------------------------------------------------------
void parseline(AsmContext& ctx);
void initdirectives(AsmContext& ctx);
bool readstring(AsmContext& ctx, std::string& out);
// Whether the current line goes into the listing, as far as the listing switches, hidden
// expansions and the debug sections decide.
bool linelisted(const AsmContext& ctx);
// Whether the line would be listed in a pass that lists.
bool linelistable(const AsmContext& ctx);

// ---- source.cpp ----------------------------------------------------------------------------
bool opensource(AsmContext& ctx, const std::string& name, bool report);
bool nextline(AsmContext& ctx);
void resetinput(AsmContext& ctx);
bool assembling(const AsmContext& ctx);
void doinclude(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doend(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dosource(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
std::string displayname(const AsmContext& ctx, const std::string& name);

// ---- macros.cpp ----------------------------------------------------------------------------
void domacro(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void captureline(AsmContext& ctx, const NameEntry* entry);
void expandmacro(AsmContext& ctx, const NameEntry& entry, char suffix);
void dorepeat(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doexit(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doendm(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
bool expansionline(AsmContext& ctx);
void pushexpansion(AsmContext& ctx, std::unique_ptr<Expansion> e);

// ---- conditionals.cpp ----------------------------------------------------------------------
void doif(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doelse(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doendif(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void closeconds(AsmContext& ctx);

// ---- listing.cpp ---------------------------------------------------------------------------
void seterror(AsmContext& ctx, const std::string& text, bool firstpass = false);
// A warning about the current line, given once a source: reported with the line's error, but
// it fails nothing.
void setwarning(AsmContext& ctx, const std::string& text);
void reportline(AsmContext& ctx, bool listed, bool hiddenexpansion = false);
void fileerror(AsmContext& ctx, const std::string& name, const std::string& text);
void writeerror(AsmContext& ctx, const std::string& text);
void flushpass(AsmContext& ctx, bool repeated);
bool openerrfile(AsmContext& ctx);
void closeerrfile(AsmContext& ctx);
void droperrfile(AsmContext& ctx);
void openlisting(AsmContext& ctx);
void closelisting(AsmContext& ctx);
void listline(AsmContext& ctx);
void listbyte(AsmContext& ctx, std::uint8_t b);
void addref(AsmContext& ctx, AsmSymbol* sym);
void dolist(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doswitchlist(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dopage(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void doplen(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dospc(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dotitle(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dofuna(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void dosfile(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void verilogline(AsmContext& ctx, std::string_view text);
std::string datestamp();

// ---- debuginfo.cpp -------------------------------------------------------------------------
void startdebug(AsmContext& ctx);
void adddebug(AsmContext& ctx, std::string_view text, std::uint8_t type);
void lineinfo(AsmContext& ctx);
void sectionchange(AsmContext& ctx, bool after);
void enddebug(AsmContext& ctx);
void dodebug(AsmContext& ctx, const DirectiveRow& row, const std::string& label);
void buildprologue(AsmContext& ctx);
bool xon(const AsmContext& ctx);
std::string debugfilename(const AsmContext& ctx);

}  // namespace ca05
