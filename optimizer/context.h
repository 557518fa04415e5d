// The optimizer's state: one `OptContext` per run of co05, holding the options, the rule
// switches, the page-zero names and jump-table entries of the run, and the line list of the
// unit being optimized with the bookkeeping of its flow walks.
//
// A unit of assembly (one function between two FL: marker lines) is a doubly linked list of
// `Line` records; each line is parsed once through the instruction table (tables.h) into the
// registers and flags it reads and writes. Rules look at a line and its neighbours through the
// walks of flow.cpp and change the list through the edits of lines.cpp. Every part is a set of
// free functions over this context, declared at the end by the file that defines them, so
// tests run the whole optimizer in-process again and again. Nothing here is global.
#pragma once

#include <array>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "optimizer/tables.h"
#include "support/outputfile.h"

namespace co05 {

// ---- line records --------------------------------------------------------------------------

// Line kinds: the class bits, and the marks a line of that class may carry.
enum LineKind : std::uint16_t {
  kLabel = 0x8000,
  kInsn = 0x4000,
  kText = 0x2000,
  kLabelAndText = 0x1800,  // on a text line: a label with more text behind it
  kBackRef = 0x1000,       // on a branch: its label stands earlier in the unit
  kForwardRef = 0x0800,    // on a branch: its label stands later in the unit
  kProtected = 0x0400,     // no rule changes or removes the line
  kBareCall = 0x0200,      // a call written as a bare name
  kIndexMask = 0x01FF,     // an instruction's row in the instruction table
  kMark1 = 0x0001,         // label visited by the forward and backward walks
  kMark2 = 0x0002,         // label visited by the liveness walk
};

struct Line {
  Line* next = nullptr;
  Line* prev = nullptr;
  Line* link = nullptr;       // a branch: the label line it jumps to
  Line* nextlabel = nullptr;  // a label: the next label of the unit's label list
  Line* prevlabel = nullptr;  // and the one before it, so that a label leaves the list at once
  std::vector<Line*> refs;    // a label: the branches and table lines that refer to it
  std::uint16_t kind = 0;
  std::uint16_t used = 0;
  std::uint16_t set = 0;
  std::string text;  // a text or label line: its text; an instruction: its operand
  bool verbatim = false;  // a line of #asm text taken as unknown code: written as `text` stands
  int number = 0;    // position in the unit while the labels are linked
  int source = 0;    // line number in the input (0: made by a rule)
  unsigned backwalk = 0;  // a label: the backward walk that last passed it (flow.cpp)
  // The label phase's bookkeeping (engine.cpp): a label's place in the label list as a number
  // that grows along it, and on any line the lowest place of a label whose rules read the line.
  std::int64_t key = 0;
  std::int64_t reader = INT64_MAX;
};

// ---- options and run state -----------------------------------------------------------------

struct OptOptions {
  int c = 0;                         // keep deleted lines as comments
  std::optional<std::string> d;      // rule ids to disable
  std::optional<std::string> o;      // output file
  std::optional<std::string> t;      // table file
  int v = 0;                         // statistics line
};

struct TableEntry {
  std::string label;   // R_main
  std::string target;  // _main
  bool used = false;
  bool declared = false;
};

// The pending stack of the backward search: at most 16 open branches.
inline constexpr int kPendingSlots = 16;

// ---- the input, line by line (co05.cpp) ----------------------------------------------------

// The longest line read, newline not counted.
inline constexpr std::size_t kMaxLine = 510;

struct OptContext;

// A file read a line at a time, through a buffer of its own.
class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  // Opens a regular file (again, from its start); false when it cannot be read.
  bool open(const std::string& name);
  void close();
  // The next line, its newline and a carriage return before it left out; false at the end. A
  // line beyond the limit stops the run: it is neither cut nor split. So does a NUL byte,
  // which would end the line for the assembler and drop what follows it.
  bool next(OptContext& ctx, std::string& line);
  int number() const { return number_; }  // of the line read last, from 1

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t at_ = 0, end_ = 0;
  int number_ = 0;
};

struct OptContext {
  OptContext(std::ostream& out, std::ostream& err) : out(out), err(err) {}
  std::ostream& out;
  std::ostream& err;
  std::string inputname;

  OptOptions opt;
  std::array<std::uint8_t, 26> disabled{};  // bit d of letter L disables rule Ld
  std::set<std::string, std::less<>> zeropage;
  // Names that equates place at absolute addresses, with the byte each names (a bit name its
  // byte): objects at one address share their bytes under other names.
  std::map<std::string, long, std::less<>> absolute;
  std::vector<TableEntry> table;
  // Labels the input defines without making them public (static functions): no entry of the
  // table, which names public functions, is theirs.
  std::set<std::string, std::less<>> ownnames;
  long destructions = 0;
  long modifications = 0;
  int lclabels = 0;  // local labels made so far (LC001 ...), for the whole run

  // The input, read a line at a time, and the text of the unit being written.
  LineReader input;
  std::optional<std::string> pushback;  // the instruction half of a split "label: insn" line
  int textlines = 0;                    // text lines read, for the banner line
  int infolines = 0;                    // "\t.info" lines written, for the optimizer's entry
  std::string unittext;                 // the unit's optimized text, written out at its end
  support::OutputFile outfile;          // -o

  // The current unit.
  Line* head = nullptr;
  Line* tail = nullptr;
  Line* firstlabel = nullptr;
  std::vector<std::unique_ptr<Line>> pool;  // owns every line of the unit
  int retry = 0;  // 0 at the start, 1 when a retry-phase rule was asked too early, -1 retrying
  const char* ruleid = nullptr;
  // The labels that carry each visit mark (kMark1, kMark2), so that clearing the marks costs
  // what the walk visited rather than every label of the unit.
  std::array<std::vector<Line*>, 2> marked;
  bool loopguard = false;
  // The backward walk without the pending stack: the line it returned last, and its number,
  // which a walk that goes on from that line keeps (flow.cpp).
  Line* backlast = nullptr;
  unsigned backwalk = 0;
  std::array<Line*, kPendingSlots> pending{};
  std::uint16_t pendingmask = 0;

  // The label phase tries the label rules at each label in turn and, after a rule fired, goes
  // on at the first label whose rules read a line that the firing changed, which gives what a
  // new start from the first label would give. While `tracking`, each line the rules at the
  // label of place `reading` look at is marked as read by it (`seen`), and each edit notes the
  // lines it changed (`touched`): the lowest place that read one of them is `dirty`.
  bool tracking = false;
  bool restartlabels = false;          // go on from the first label instead (Co05::restartlabels)
  std::int64_t reading = INT64_MAX;
  std::int64_t dirty = INT64_MAX;
  bool rekey = false;                  // a new label found no free place number
  std::vector<Line*> touchedlines;     // the lines changed since the last firing
  std::map<std::int64_t, Line*> labelkeys;    // the listed labels by place

  // The unit's labels by name, the first of a name in the label list; `twicenamed` when a
  // name stands twice, and a name is then looked for along the list.
  std::unordered_map<std::string_view, Line*> labelnames;
  bool twicenamed = false;
};

// The line is read by the rules at the label being tried.
inline void seen(OptContext& ctx, Line* line) {
  if (line && ctx.reading < line->reader) line->reader = ctx.reading;
}
// The line was changed by an edit: whatever read it must look again.
inline void touched(OptContext& ctx, Line* line) {
  if (!ctx.tracking || !line) return;
  if (line->reader < ctx.dirty) ctx.dirty = line->reader;
  ctx.touchedlines.push_back(line);
}

// ---- the instruction table (tables.cpp) ------------------------------------------------------

struct InsnEntry;
const InsnEntry& insnentry(const Line* line);
int findinsn(std::string_view name);  // the row of a mnemonic written in either case, or -1
std::string_view insnname(const Line* line);
int insnindex(std::string_view name);  // the row of a lower-case mnemonic known to exist
void findroutine(Line* line);
bool ismnemonic(const Line* line, std::string_view name);

// ---- lines (lines.cpp) -----------------------------------------------------------------------

Line* parseline(OptContext& ctx, std::string_view text);
void operandregs(std::string_view operand, std::uint16_t& used, std::uint16_t& set, std::size_t* stop = nullptr);
bool splitlabel(OptContext& ctx, Line* line, std::string_view source);
void insertafter(OptContext& ctx, Line* after, Line* line);
Line* moveafter(OptContext& ctx, Line* line, Line* after);
Line* delline(OptContext& ctx, Line* line);
void unlinkline(OptContext& ctx, Line* line);
void addref(OptContext& ctx, Line* branch);
void linklabels(OptContext& ctx);
void asunknowncode(Line* line);
void asoutsidebranch(Line* line);
void mergelabels(OptContext& ctx);
void mergelabel(OptContext& ctx, Line* label);
std::string linetext(const Line* line);
bool isimmnum(std::string_view operand);
std::string_view labelname(const Line* label);
std::string_view lastfield(std::string_view operand);
void retarget(OptContext& ctx, Line* branch, Line* label);

// Classes of lines.
inline bool isinsn(const Line* l) { return l && (l->kind & kInsn); }
inline bool islabel(const Line* l) { return l && (l->kind & kLabel); }
inline bool isprotected(const Line* l) { return l->kind & kProtected; }
inline bool isbranch(const Line* l) { return isinsn(l) && (l->set & eBranch) && l->link; }
inline bool isconditional(const Line* l) { return isbranch(l) && (l->used & rPC); }
inline bool iscall(const Line* l) { return isinsn(l) && (l->set & rSP); }
// True when the flow runs from the line into the one after it.
inline bool fallsthrough(const Line* l) {
  return !(l->set & (eBranch | eEnd)) || (l->used & rPC);
}
// True when code the unit does not hold may jump to the label: a protected label (the
// function's entry and any label before it, a label of #asm text, which other code may call
// or jump to) or one that no line of the unit names. What runs before such a label is not
// known, so a walk back stops there with nothing found, and no rule takes the label as
// entered only from the lines it sees.
inline bool outsideentry(const Line* label) { return (label->kind & kProtected) || label->refs.empty(); }

// ---- flow walks (flow.cpp) -------------------------------------------------------------------

enum WalkMode : unsigned { kStopAtLabel = 0x0001, kNoJumps = 0x4000, kLabels = 0x8000 };
Line* nextinsn(OptContext& ctx, Line* line, unsigned mode);
Line* prevflow(OptContext& ctx, Line* line, bool follow);
bool pushrefs(OptContext& ctx, Line* line);
Line* popnext(OptContext& ctx, bool reset);
bool isdead(OptContext& ctx, Line* line, std::uint16_t mask);
bool deadafter(OptContext& ctx, Line* line, std::uint16_t mask);
Line* newlclabel(OptContext& ctx, Line* before, int count);
void clearmarks(OptContext& ctx, std::uint16_t bits);
void setmark(OptContext& ctx, Line* label, std::uint16_t bit);
Line* previnsn(Line* line);  // the instruction just before, text lines passed; none at a label
Line* previnsn(OptContext& ctx, Line* line);  // the same, marking what it passes as read

// Visits the instructions on every path back from a line, nearest first. The visitor answers
// for each instruction whether the path is settled, goes on, or the search fails.
enum class Back { more, found, fail };
template <class Visit>
bool allpathsback(OptContext& ctx, Line* first, Visit visit);

// ---- engine and label rules (engine.cpp) ---------------------------------------------------

void optimize(OptContext& ctx);
bool ruleon(OptContext& ctx, const char* id);  // sets the current rule id; false when disabled
bool retryphase(OptContext& ctx);              // false (and the state noted) before the retry phase
void setdisable(OptContext& ctx, std::string_view text);

// ---- rule helpers shared by the rule files (rules.cpp) ---------------------------------------

Line* newline(OptContext& ctx, const std::string& text, Line* after, bool modification);
Line* destroy(OptContext& ctx, Line* line);
void modified(OptContext& ctx);
int regof(const Line* line);  // rA or rX for the register an instruction acts on, 0 for none
bool sameinsn(const Line* a, const Line* b);
std::optional<long> immvalue(std::string_view operand);
// A number written in decimal digits alone, read whole; none for other text and for a number
// too large for a long (operands are the user's text too: #asm lines, hand-written assembly).
std::optional<long> decimalnumber(std::string_view digits);
// A direct operand's number below 256 (a page-zero address written as a number).
bool isbytenumber(std::string_view operand);
// Whether the instruction's memory operand is `operand`, or a byte that it also names (an
// equate's object at the same absolute address).
bool touches(const OptContext& ctx, const Line* line, std::string_view operand);

}  // namespace co05

#include "optimizer/walks.h"
