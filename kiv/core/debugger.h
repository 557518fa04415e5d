// The symbolic debugger core's state: one `Debugger` per debugger, beside the base's `Core`.
//
// It owns the simulator context (`Core`) and the low-level command core (`LowCore`) and holds
// the parts of the symbolic layers, each owning its state, with a header of its own and
// reached by name:
// - `loader` (loader.h): the program, its sections, segments and modules;
// - `debug` (debuginfo.h): the debug records, files, functions and types;
// - `sources` (sources.h): the source reader and its path;
// - `run` (runctl.h): run control, the run commands' modes and the run's state;
// - `frames` (frames.h): the shadow call stack, the current frame and the frame timing;
// - `events` (events.h): the events and what a run reads of them;
// - `monitors`, `values`, `sessions`, `channels`, `posblocks`, `chronology`;
// - `outputs` (outputs.h): the record and redirection files;
// - `commandfiles` (cmdfiles.h): the command files that run and the prompts' input.
// A part keeps a reference to the context for what it reads of the rest. The GUI is reached
// only through the base's `CoreServices`.
//
// What stays in the context, and why:
// - `services`, `core` and `low`: what every part reads and writes through.
// - The command language's flags (`norefresh`, `quiet`, `errorcount` ...): language.cpp's,
//   read by the command table, run control and several parts; they have no part of their own.
// - `resetword`, the reset that the program's start and the next run ask for: set by the
//   loader and the `zero`/`reset` commands, taken by run control.
// - The address index (`recordat`, `addrindex`, `groups`): built from the debug records at
//   each load (queries.cpp) and read by address by run control, the frames and the events.
// - `assignends`: the expression evaluator's (expr.cpp), which is not a part.
// The rest is free of globals: every operation is a member, defined in the file that owns it
// (grouped below by file). The command table is a table of member pointers (cmdtable.cpp); a
// part's commands are thin members here that hand the text to the part.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "debuginfo/debuginfo.h"
#include "kiv/base/core.h"
#include "kiv/base/dataconv.h"
#include "kiv/base/lowcore.h"
#include "kiv/core/channels.h"
#include "kiv/core/chronology.h"
#include "kiv/core/cmdfiles.h"
#include "kiv/core/debuginfo.h"
#include "kiv/core/events.h"
#include "kiv/core/frames.h"
#include "kiv/core/loader.h"
#include "kiv/core/monitors.h"
#include "kiv/core/outputs.h"
#include "kiv/core/posblocks.h"
#include "kiv/core/runctl.h"
#include "kiv/core/sessions.h"
#include "kiv/core/sources.h"
#include "kiv/core/values.h"

namespace kiv {

struct ExprResult;

// What the run loops look up at an address, built once per load with the address indexes.
enum AddressFlag : std::uint16_t {
  afline = 0x01,          // a source line starts here (`islineaddr`)
  afcounted = 0x02,       // the profile counts an instruction here for its owner (`owners`)
  afentrycounted = 0x04,  // ... and for `line`, a function start followed by its first line
  afbreak = 0x08,         // an event that is on tests this address (run control sets it)
  afsecond = 0x10,        // the address belongs to the second context (`addrctx`)
  afplainline = 0x20,     // the step record's group holds a line, no start, end or locals record
  afpassed = 0x40,        // ... and none of the four
  afstep = 0x80,          // `step` is set: a source step looks at a record here
  afunprofiled = 0x100,   // the entry holds no line profile counts (its address is not in `profiled`)
  aflooknow = Core::looknow,  // every entry: the run loop's request to look meets it
};
// A step record's group that run control can pass by a short way while a run only goes on:
// a C function's start with its first line (of the function) or none, its locals record or
// none and no end (a call; `leaf`, the call of a C function outside the second context, whose
// frame may wait), or a function's end alone (a return), both of a function of the main
// context; a plain line (`afplainline`) whose line record is of the step record's function;
// or a locals record with a line of its function and neither start nor end (`locals`: where a
// function that takes arguments has stored them, after its start).
enum class Turn : std::uint8_t { other, call, leaf, ret, line, locals };
struct RecordGroup;
struct AddressEntry {
  DebugRecord* step = nullptr;           // the record a source step looks at (`steprecat`)
  const RecordGroup* group = nullptr;    // the records from `step` on, by kind (in `groups`)
  // `AddressFlag`; the source loop reads them from their copy in `Debugger::lookflags`.
  mutable std::uint16_t flags = aflooknow | afunprofiled;
  Turn turn = Turn::other;
};
// The records of an address from one on, by kind: the first function start, the last line,
// the first function end and the first locals record.
struct RecordGroup {
  DebugRecord *start = nullptr, *line = nullptr, *end = nullptr, *locals = nullptr;
  Placement lineplace;  // of `line`
  // A call's new frame as its start and first line place it (a call's group in the index):
  // all but the stack pointer and the frame base, which the call gives; the frame base is
  // the stack pointer and `entryadjust` (`framebase`).
  FrameRecord entry;
  std::int16_t entryadjust = 0;
};



// ---- run control ---------------------------------------------------------------------------

// A position as run control and the listings read it.
struct PosSpec {
  enum class Kind { none, number, address, source, name } kind = Kind::none;
  std::string file, function, name, text;
  std::uint32_t value = 0;
  int line = 0, column = -1, endline = 0, endcolumn = -1;
  bool hasline = false;
  int colon = -1;  // where the colon of the colon form stands in `text`; -1 without one
};

class Debugger;
struct RunMode;
using Handler = const char* (Debugger::*)(const char* cursor, int announce);

// Row flags of the command table.
enum CommandFlag : std::uint16_t {
  cfnorefresh = 0x04,
  cfneedsdebug = 0x10,
  cfneedsframe = 0x20,
  cfinternals = 0x100,
};

struct CommandRow {
  const char* name;
  std::uint16_t length;
  std::uint16_t flags;
  Handler handler;
};

class Debugger {
 public:
  explicit Debugger(CoreServices& services);
  ~Debugger();
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  CoreServices& services;
  Core core;
  LowCore low;

  // The empty result: the rest of the text is consumed.
  static const char empty[];

  // ---- command language (language.cpp) ----
  const char* docmd(const char* text, int announce);
  const char* doblock(const char* text, int announce);
  const char* execcmd(const char* text, int announce);
  const CommandRow* findcmd(const char* word) const;
  void putstrings(std::initializer_list<std::string_view> texts);
  void putformat(std::string_view format, std::initializer_list<FmtArg> args = {});
  void puterror(std::initializer_list<std::string_view> texts);
  void puterror(std::string_view text) { puterror({text}); }
  int errmsg(int n);
  // The input quoted after an error message: at most a line's worth; a longer text is cut and
  // followed by the place where the error was met (`place` characters into it, when known)
  // and its length.
  static std::string excerpt(std::string_view text, std::size_t place = std::string_view::npos);
  // True, after the message, when `name` is the loaded program, a command file that runs, a
  // source file that the program's debug tables name, or the open record or redirection file:
  // a command never writes over these, nor removes them. The message begins with `refusal`, else "cannot create file ".
  bool refusedtarget(std::string_view name, std::string_view refusal = {});
  static const char* cmdend(const char* cursor);
  std::string grabblock(const char*& cursor);
  static const char* skipblanks(const char* cursor);
  static bool isblank(char ch) {
    return static_cast<signed char>(ch) <= 32 && ch != '\0' ? true : ch == 127;
  }
  static bool parselinecol(std::string_view text, int& line, int& column);
  static bool isplainnum(std::string_view text, std::uint32_t& value);
  static std::string hexstr(std::uint32_t v);
  static std::string hexstrpad(std::uint32_t v);
  static std::string hexdotstr(std::uint32_t address, int bit);
  static std::string decstrpad(std::uint32_t value, int width, char fill);

  // Command language state.
  bool norefresh = false;
  std::uint16_t refreshcount = 0;
  bool tempcleanup = true;
  bool quitflag = false;
  bool internalsmode = false;
  bool eventblock = false;  // an event's command block runs
  bool quiet = false;       // the start option -v
  int errorcount = 0;
  CommandFiles commandfiles{*this};
  OutputFiles outputs{*this};  // the files of `record` and `output`

  // ---- command table and general commands (cmdtable.cpp) ----
  static const CommandRow commandtable[];
  // Reads option groups: each letter is passed to `take`, which returns false for a letter
  // it does not know; then "Unknown Option " and the rest are reported and false returned.
  template <class Take>
  bool options(const char*& cursor, Take take);
  const char* cmdinternals(const char* p, int);
  const char* cmdcmdwin(const char* p, int);
  const char* cmddisa(const char* p, int);
  const char* cmdpath(const char* p, int);
  const char* cmdrecord(const char* p, int);
  const char* cmdmove(const char* p, int);
  const char* cmdmaximize(const char* p, int);
  const char* cmdminimize(const char* p, int);
  const char* cmdfiles(const char* p, int);
  const char* cmdfuncs(const char* p, int);
  const char* cmdprint(const char* p, int);
  const char* cmdquit(const char* p, int);
  const char* cmdregs(const char* p, int);
  const char* cmdwregs(const char* p, int);
  const char* cmdstack(const char* p, int);
  const char* cmdwstack(const char* p, int);
  const char* cmdframe(const char* p, int);
  const char* cmdwrite(const char* p, int);
  const char* cmdzero(const char* p, int);
  const char* cmdreset(const char* p, int);
  const char* cmdperf(const char* p, int);
  const char* cmdsys(const char* p, int);
  const char* cmdinput(const char* p, int);
  const char* cmdoutput(const char* p, int);
  const char* cmdrem(const char* p, int);
  void zero(bool events, bool monitors, bool resetrequest);
  void callsummary(bool clear);

  // ---- positions (posspec.cpp) ----
  // Reads a position at the cursor, which moves past it.
  PosSpec analyzespec(const char*& cursor);

  // ---- loader (loader.cpp) and debug information (debuginfo.cpp, types.cpp) ----
  const char* cmdload(const char* p, int);
  Loader loader{*this};
  DebugInfo debug{*this};
  void resetframes();
  // After the PC was changed by hand (the registers window, an assignment to the register):
  // the position state follows the new PC, and a function whose code starts there is entered.
  void pcchanged();
  // Drops the frames and, with `all`, the debug information and the address index.
  void freedebuginfo(bool all);
  // Bit 0: the program starts from the reset vector; bit 1: the CPU is reset before the next run.
  std::uint32_t resetword = 0;

  // ---- texts of C variables and types (types.cpp) ----
  static void setowner(VarRecord& var, FuncRecord* func);
  static std::string describevar(const VarRecord& var);
  static std::string describeitem(const VarRecord& var);
  static std::string typetext(const VarRecord& var, std::size_t indent);
  static std::string_view typename_(std::uint32_t code);
  static std::string_view classtext(std::uint8_t cls);
  static bool isargclass(std::uint8_t cls);

  // ---- type utilities and target values (typeutil.cpp) ----
  static std::uint32_t typesize(std::uint32_t type, const std::uint32_t* derivs, std::size_t nderivs,
                                const MemberList* members);
  static std::uint32_t typesize(const VarRecord& var) {
    return typesize(var.type, var.derivs.data(), var.derivs.size(), var.members);
  }
  static int ptrdepth(std::uint32_t type);
  static std::uint32_t ptrsize(std::uint32_t word);
  static bool isunsignedtype(std::uint32_t type);
  static bool isstringtype(std::uint32_t type);
  // A value: 32 bits in `integer`, or a double in `real` for the floating codes.
  struct TargetValue {
    std::int32_t integer = 0;
    double real = 0;
  };
  TargetValue readvar(std::uint16_t address, std::uint32_t deriv, std::uint8_t cls, std::uint32_t code);
  void writevar(const TargetValue& value, std::uint16_t address, std::uint32_t code, std::uint8_t cls,
                std::uint32_t deriv);

  // ---- expression evaluator (expr.cpp) ----
  // The result of the expression at the cursor, which moves past it; `error` gets the
  // message number of the first error, or 0.
  std::unique_ptr<ExprResult> xexpr(const char*& cursor, int& error, bool read);
  void loadresult(ExprResult& r);
  // A variable as the evaluator designates it, its address from the frame that holds it.
  void varresult(ExprResult& r, const VarRecord& v, const FrameRecord* frame, bool read);
  // The address at which a frame's variable lives: an outer activation of a function that
  // called itself keeps its frame in a record of the run-time frame stack (framestack.cpp).
  std::uint16_t frameplace(const FrameRecord& frame, std::uint16_t address);
  std::uint16_t framestackbase();
  // The export for extensions: 0 and the value (`isfloat` says which out-parameter), or the
  // error number; 58 when text is left after the expression.
  int expression(bool read, const char* text, int& isfloat, std::int32_t& integer, double& real);
  const VarRecord* findvar(const std::string& file, const std::string* function, const std::string& name,
                           FrameRecord*& frame, int& lookuperror);
  bool assignends = false;  // a single '=' ends the expression (the target of `updat`)

  // ---- value display (values.cpp) ----
  Values values{*this};

  // ---- values of frames and variable windows (framevars.cpp, varitems.cpp) ----
  // "name=value" of a frame's variable, as the stack window shows an argument.
  std::string framevartext(const VarRecord& var, const FrameRecord* frame);
  void putframevar(const VarRecord& var, const FrameRecord* frame);
  // A stack window line: the function's name and its arguments, "add(a=3,b=4)".
  std::string frameentrytext(const FrameRecord& frame);
  // Tells the stack window of a frame pushed: the line of a function without arguments is
  // the same at every call, so it is made at the first and kept. (The source loop's short
  // turns keep the lines of their calls untold, `captureentry`, and tell them late.)
  void pushframeentry(const FrameRecord& frame) {  // inline: every frame push tells it
    if (frame.func && !frame.func->entrytext.empty())
      services.pushframeentry(0, frame.func->entrytext);
    else
      pushnewframeentry(frame);
  }
  void pushnewframeentry(const FrameRecord& frame);
  // The stack window's line of a call kept as the bytes it reads, to be told later
  // (`tellentry`): of a frame just pushed, or of a call of `fn` whose frame, of base
  // `framebase`, is not made yet. False, with nothing kept, where the line is to be told at
  // once.
  bool captureentry(const FrameRecord& frame, EntryCapture& kept);
  [[gnu::always_inline]] bool captureentry(FuncRecord* fn, std::uint16_t framebase, EntryCapture& kept) {  // every call's
    using Plan = FuncRecord::ArgPlan;
    if (fn->argsplanned != Plan::span && fn->argsplanned != Plan::name &&
        (fn->argsplanned == Plan::atonce || !planargs(*fn)))
      return false;
    // The frame as a call's start record makes it: its locals are not in place yet.
    kept.frame.func = fn;
    kept.frame.haslocals = false;
    kept.frame.framebase = framebase;
    kept.a = core.regs.a;
    kept.x = core.regs.x;
    if (fn->spansize != 0) {
      // The span in one copy of as many bytes as a capture keeps, where they lie in one page
      // in a frame and are read without the access tests; else byte by byte.
      const auto at = static_cast<std::uint16_t>(fn->spanrelative ? framebase + fn->spanat : fn->spanat);
      if (const std::uint8_t* from = core.mem.readbytes(at, EntryCapture::most))
        std::memcpy(kept.bytes.data(), from, EntryCapture::most);
      else
        keepspan(*fn, at, kept);
    }
    return true;
  }
  void keepspan(const FuncRecord& fn, std::uint16_t at, EntryCapture& kept);
  // Plans how a call of `fn` keeps its line (`FuncRecord::argsplanned`); false where it is
  // told at once.
  bool planargs(FuncRecord& fn);
  // The line of a kept entry told to the stack window: made from the kept bytes, as it would
  // have been made at the call.
  void tellentry(const EntryCapture& kept);
  // One item of a variables tree: a header (a function or file name) or a variable, member
  // or element at an address, with its nesting depth.
  struct VarItem {
    bool header = false;
    std::string text;  // of a header
    VarRecord var;
    // A top-level item's record in the debug tables (its display format is kept there), none
    // for a member, an element or a printed value.
    VarRecord* record = nullptr;
    std::uint16_t address = 0;
    int depth = 0;
  };
  void varsoptions(const FrameRecord* frame, std::string_view letters, const PosSpec& spec);
  // The items of a browser pane (630 current function, 631 current file, 632 application; any
  // other kind as 630) of an execution context, with their lines, and the children of an
  // aggregate item. Code of the second context has no frames, so only its application pane
  // shows variables. `format` is an
  // item's own display format (a formatter conversion), empty for the automatic one.
  std::vector<VarItem> browseritems(int kind, bool showlocation, bool showvalue, int context = 0);
  std::vector<VarItem> expanditem(const VarItem& item, bool showlocation, bool showvalue);
  std::string itemline(const VarItem& item, bool showlocation, bool showvalue, std::string_view format = {});
  // The line of the Locals and Globals windows: the name, the value, the location.
  std::string localsline(const VarItem& item, std::string_view format = {});
  std::string itemlocation(const VarItem& item);
  std::string itemvaluepart(const VarItem& item, std::string_view format);
  std::string itemvalue(const VarRecord& var, std::uint16_t address, std::string_view format);
  // The storage kind an item's value is read and written with in the current frame: an
  // argument kept in a register at the call lives in the frame once the locals are set up.
  std::uint8_t itemstorage(const VarRecord& var);

  // ---- data commands (datacmds.cpp) ----
  const char* cmdeval(const char* p, int);
  const char* cmdupdat(const char* p, int);
  const char* cmdmess(const char* p, int);
  std::string promptline(std::string_view state, std::string_view prompt);

  // ---- queries and listings (queries.cpp) ----
  DebugRecord* linerecat(std::uint32_t address);
  DebugRecord* funcrecat(std::uint32_t address);
  // The record of a source line of a file (a line, function start or function end record of
  // a function whose lines hold it; in a file without named functions the first record of the
  // line naming the file); none when the file is none or no record matches.
  const DebugRecord* getlinematch(const FileRecord* file, int line);
  bool haslinecode(const FileRecord* file, int line) { return getlinematch(file, line) != nullptr; }
  // The line record after the one at or below an address, none at the end: with it the
  // addresses of one source line.
  const DebugRecord* nextlinerec(const DebugRecord* line);
  // The line profile of an instruction run at an address, inline: the run loops count it
  // for every instruction in the index entry of the address, and hand the counts to the
  // records (`handprofile`) before anything reads them: each address's cycles to its owner,
  // the record before the next range end above it, and its count to the owner where it is
  // counted (`afcounted`: a line starts there), and to the line record too after a function
  // start there (`afentrycounted`).
  void lineprofile(std::uint16_t address, const AddressEntry& e, std::uint32_t cycles) {
    addrlooks->profile[address] += std::uint64_t{cycles} << 32 | 1;
    if (e.flags & afunprofiled) profiledat(address, e);
  }
  void profiledat(std::uint16_t address, const AddressEntry& e) {
    e.flags &= ~afunprofiled;
    addrlooks->flags[address] = e.flags;
    profiled.push_back(address);
  }
  std::uint64_t handprofile();  // the instructions that the counts handed on held
  std::vector<DebugRecord*> owners;      // per address: the record whose profile takes its instructions
  std::vector<std::uint16_t> profiled;  // the addresses whose entries hold counts
  // The execution context of an address (0 main, 1 second), inline: every frame push asks.
  int addrctx(std::uint32_t address) {
    if (address < addrindex.size()) return addrindex[address].flags & afsecond ? 1 : 0;
    return addrctxwalk(address);
  }
  int addrctxwalk(std::uint32_t address);
  bool islineaddr(std::uint32_t address);
  void printlisting(bool mixed, const PosSpec& spec, bool profile, bool reset);
  void framelisting();
  void refreshregs();
  RecordIt iteratorof(const DebugRecord* record);
  // Per address: the first debug record there (none: the list's end), and what the run
  // loops look up there (empty until `buildindex`, dropped with the records).
  std::vector<RecordIt> recordat;
  std::span<AddressEntry> addrindex;  // in `addrlooks`
  // The entries, and beside each, apart so that the source loop reaches them from the address
  // alone: a copy of its flags, kept with every change after the build, and the line profile
  // of the instructions run there not yet handed to the records (`handprofile`), the count
  // in the low half and the cycles in the high half, so that the loops add an instruction's
  // count and cycles in one (`stepprofile`). All in one block, whose one base the loop keeps
  // in a register; none until the first build.
  struct AddressLooks {
    std::array<std::uint16_t, 0x10000> flags;
    std::array<std::uint64_t, 0x10000> profile;
    std::array<AddressEntry, 0x10000> entries;
  };
  std::unique_ptr<AddressLooks> addrlooks;
  std::vector<DebugRecord*> lineat;  // the line record at or below each address (`linerecat`)
  // The line and function start records at the addresses where a line starts (`islineaddr`),
  // in address order: where an event on a source position can pass.
  std::vector<DebugRecord*> linestarts;
  std::uint32_t indexbuilds = 0;  // counts the builds: the flags that events set go with each
  std::deque<RecordGroup> groups;  // of the addresses with a step record (the entries point into it)
  void buildindex();
  void dropindex();

  RecordGroup groupfrom(RecordIt at);

  // ---- the source reader (sources.cpp) ----
  Sources sources{*this};

  // ---- run control (runctl.cpp): the commands hand their mode to the part ----
  const char* cmdgo(const char* p, int);
  const char* cmdstep(const char* p, int);
  const char* cmdistep(const char* p, int);
  const char* cmdostep(const char* p, int);
  const char* cmdfinish(const char* p, int);
  const char* cmdtgo(const char* p, int);
  const char* cmdtigo(const char* p, int);
  const char* cmdstart(const char* p, int);
  const char* cmdstop(const char* p, int);
  const char* cmdstatus(const char* p, int);
  RunControl run{*this};

  // ---- sessions and layouts (sessions.cpp) ----
  const char* cmdsession(const char* p, int);
  const char* cmdlayout(const char* p, int);
  const char* cmdpause(const char* p, int);
  Sessions sessions{*this};

  // ---- memory commands (memcmds.cpp) ----
  const char* cmddump(const char* p, int);
  const char* cmdfill(const char* p, int);
  const char* cmdmm(const char* p, int);
  std::uint32_t peekunit(std::uint32_t address, int unit);
  void dumplines(std::uint32_t start, std::uint32_t end, int unit, char base, bool ascii);
  bool fillmemory(std::uint32_t start, std::uint32_t last, int unit, bool verify, std::uint32_t value, bool random);
  std::optional<std::uint32_t> memvalue(const char*& p);

  // ---- monitors (monitors.cpp) ----
  const char* cmdmonit(const char* p, int);
  Monitors monitors{*this};

  // ---- events and breakpoints (events.cpp) ----
  const char* cmdbreak(const char* p, int);
  const char* cmdwatch(const char* p, int);
  const char* cmddbreak(const char* p, int);
  const char* cmddwatch(const char* p, int);
  const char* cmddelete(const char* p, int);
  // The place of a position: its file, its function and its line range; false after the
  // message (when `report`) when it names none.
  bool resolveposition(const PosSpec& spec, bool entryonly, bool watch, const FileRecord*& file,
                       const FuncRecord*& func, std::uint32_t& first, std::uint32_t& last,
                       bool report = true);
  Events events{*this};
  const char* activfunc(const char* p, bool on);
  const char* cmdactiv(const char* p, int);
  const char* cmddeact(const char* p, int);

  // ---- the shadow call stack (frames.cpp) ----
  Frames frames{*this};
  const char* cmdvars(const char* p, int);
  // The chronology (chronology.cpp) and position blocks (posblocks.cpp).
  Chronology chronology{*this};
  PosBlocks posblocks{*this};

  // ---- channel files (channels.cpp) ----
  const char* cmdfopen(const char* p, int);
  const char* cmdfclose(const char* p, int);
  const char* cmdfread(const char* p, int);
  const char* cmdfwrite(const char* p, int);
  const char* cmdrewind(const char* p, int);
  const char* cmdremove(const char* p, int);
  Channels channels{*this};

  // The integer value of the C expression at the cursor, which moves
  // past it; none after an error.
  std::optional<std::int32_t> evaluate(const char*& cursor);
};

// Option groups: each letter goes to `take`; an unknown one ends the command.
template <class Take>
bool Debugger::options(const char*& p, Take take) {
  p = skipblanks(p);
  while (*p == '/') {
    for (++p; !(*p == '\0' || *p == ':' || *p == ';' || isblank(*p)); ++p)
      if (!take(*p, p)) {
        puterror({"Unknown Option ", p, "\n"});
        return false;
      }
    p = skipblanks(p);
  }
  return true;
}

// The line range of the top frame from a record reached: inline, as the run loops place the
// frame at every line they pass. A line of the second context, which has no frames, leaves
// the caller's frame at its calling line.
inline void Frames::setlinerange(DebugRecord* record) {
  FrameRecord* newest = top();
  if (!newest || !record) return;
  if (record->func && record->func->file && record->func->file->context != 0) return;
  placeline(*newest, record);
}

inline void Frames::newframe(DebugRecord* record, std::uint16_t sp, FrameRecord* top, bool tell) {
  if (d.run.countingcalls() && record->func->name != ".") d.run.called();
  // Frames come and go with every call: a popped frame is kept for the next push.
  std::unique_ptr<FrameRecord> frame = spare ? std::move(spare) : std::make_unique<FrameRecord>();
  setframebase(d.core, static_cast<int>(record->func->type & 0xFF), 0);
  *frame = FrameRecord{.func = record->func,
                       .haslocals = record->kind != debuginfo::kFuncStart,
                       .line = record->func->firstline,
                       .entrysp = sp,
                       .framebase = getframebase(d.core)};
  d.chronology.change(top ? top->func : nullptr, record->func);
  cur = frame.get();
  ++record->func->onstack;
  stack.push_back(std::move(frame));
  if (tell) d.pushframeentry(*cur);
}

inline void Frames::drop(FrameRecord& top, bool tell) {
  if (d.run.countingcalls() && top.func->name != ".")
    d.run.returned(stack.size() == 1 ? top.func : nullptr);
  else if (d.run.countingcalls() && d.run.finishesat(stack.size()))
    d.run.returned(nullptr);
  --top.func->onstack;
  if (top.ended) --waiting;
  popped = std::move(stack.back());
  stack.pop_back();
  cur = stack.empty() ? nullptr : stack.back().get();
  d.chronology.change(top.func, cur ? cur->func : nullptr);
  if (tell) d.services.dropframeentry(0);
}

inline FrameRecord* Frames::pushcopy(const FrameRecord& frame) {
  std::unique_ptr<FrameRecord> made = spare ? std::move(spare) : std::make_unique<FrameRecord>();
  *made = frame;
  cur = made.get();
  ++frame.func->onstack;
  if (frame.ended) ++waiting;
  stack.push_back(std::move(made));
  return cur;
}

inline void Frames::pushback(std::unique_ptr<FrameRecord> frame) {
  if (frame->func) ++frame->func->onstack;
  if (frame->ended) ++waiting;
  stack.push_back(std::move(frame));
}

inline Placement Frames::placement(DebugRecord* record) {
  const std::uint32_t line = record->line;
  const std::uint32_t endline = record->line2 > record->line ? record->line2 - 1u : line;
  return {record, line, record->col, endline, endline > line ? wholeline : record->col2};
}

}  // namespace kiv
