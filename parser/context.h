// The parser's state: one `CpContext` per run of cp05, holding the options, the source input
// (open files, the line buffer, the preprocessing tokens), the conditional stack, the macros,
// the token ring of the lexer, the interned names and the constant pool, together with the
// types they are made of.
//
// Every part of the pass is a set of free functions over this context (declared at the end,
// grouped by the file that defines them), so a test, the token-dump tool or the fuzz target
// can run the pass in-process again and again. Nothing here is global.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parser/ir/irformat.h"
#include "parser/messages.h"
#include "parser/records.h"
#include "parser/tokens.h"
#include "support/countdown.h"
#include "support/outputfile.h"
#include "support/process.h"

namespace cp05 {

struct CpContext;
struct Macro;
struct MacroRun;

// The line buffer holds one logical line (and a second one appended behind it).
inline constexpr std::size_t kLineBuffer = 20480;
inline constexpr std::size_t kLogicalLineMax = 16384;
inline constexpr std::size_t kMaxLineStarts = 128;
inline constexpr std::size_t kMaxIncludeDepth = 200;
// The one limit of a line's macro expansion, function-like and object-like macros alike: the
// tokens the line holds at once (some 4 MB of text of short tokens).
inline constexpr long kMaxLineTokens = 4000000;
// What the expansion may make in all, the tokens it gives back on its way included (arguments
// expanded and dropped): a bound of the work, above what an expansion within the limit makes
// (1.0 to 1.3 times what it holds for macros that double their text level by level).
inline constexpr long kMaxLineWork = 4 * kMaxLineTokens;
// Under -e, the tokens a line's expansion holds before it writes what is finished of it ahead.
inline constexpr long kWriteAhead = 256;

// ---- preprocessing tokens -----------------------------------------------------------------

// One token of a logical line with the white space (and comments) before it. The texts point
// into the line buffer, the per-line text pool or a macro's own text block.
struct PPToken {
  PPToken* next = nullptr;
  const char* ws = nullptr;
  const char* text = nullptr;
  std::uint32_t wslen = 0;
  std::uint32_t len = 0;  // characters; for a macro parameter (code 0) its index
  long line = 0;
  std::uint32_t column = 0;
  std::uint16_t code = 0;
  bool noexpand = false;  // an identifier never to be expanded again
  bool asmfirst = false;  // first token of the first line of an #asm block
  // An identifier's macro (or null) as the table gave it at its generation `looked` (0: not
  // looked up yet); it holds as long as no macro is defined or removed.
  std::uint32_t looked = 0;
  Macro* macro = nullptr;
  std::string_view chars() const { return {text, len}; }
  std::string_view space() const { return {ws, wslen}; }
};

// Texts made while a line is expanded (pasted and stringized tokens, predefined names), each
// followed by a NUL and kept until the next line: blocks whose characters never move, the
// first ones taken again by the next line.
class TextPool {
 public:
  const char* keep(std::string_view text);
  void clear() { block_ = used_ = 0; }

 private:
  struct Block {
    std::unique_ptr<char[]> chars;
    std::size_t size = 0;
  };
  std::vector<Block> blocks_;
  std::size_t block_ = 0, used_ = 0;  // the block being filled and its characters used
};

// ---- source input --------------------------------------------------------------------------

// A file opened by the pass; the records stay for the whole run (dependency line, debug
// information). A file's text is read whole when it is opened.
struct SourceFile {
  std::string name;  // as opened: the found path when the include search found it
  long lines = 0;    // physical lines read so far
};

struct OpenFile {
  SourceFile* file = nullptr;
  support::BigString data;
  std::size_t pos = 0;
  bool firstline = true;
  bool midline = false;  // the last read cut a physical line: the next read goes on with it
};

// ---- include guards -----------------------------------------------------------------------

// What is known of a file (by the path it was opened by) as a guarded header: not yet known,
// never one, or guarded by `macro`, with what a read while the macro is defined does: count
// `lines` and, under -e, write `text` (guards.cpp).
struct GuardRecord {
  enum State : std::uint8_t { unknown, guarded, never } state = unknown;
  std::string macro;
  long lines = 0;
  std::string text;
};

// The header being watched (null `record`: none): the depth of the conditional stack at its
// start, the phase of its read (0 before the group, 1 inside it, 2 after it), the counts that
// must not change, and what the read found.
struct GuardWatch {
  GuardRecord* record = nullptr;
  const SourceFile* file = nullptr;
  std::size_t depth = 0;
  int phase = 0;
  long diagnostics = 0;
  std::uint32_t generation = 0;
  std::string macro, text;
};

// ---- conditionals --------------------------------------------------------------------------

// States of a conditional group: 'I' compiled, before #else; 'E' compiled, after #else; 'i'
// and 'e' the same when no further branch can be compiled.
struct CondFrame {
  std::string file;
  long line = 0;
  char state = 'I';
  bool taken = false;
};

// ---- macros --------------------------------------------------------------------------------

enum MacroState : std::uint8_t { kDisabled = 1, kExpanded = 2 };

// A token of a macro's replacement list, kept compact (a header set's expansions store
// thousands of lists) and widened into a preprocessing token when the list is copied: its
// white space and then its characters follow those of the token before it in the list's text.
// An identifier keeps the macro it names as the table gave it at the list's `lookedat`.
struct MacroToken {
  Macro* macro = nullptr;
  std::uint32_t wslen = 0;
  std::uint32_t len = 0;    // characters; for a parameter (code 0) its index, and no characters
  std::uint16_t code = 0;
};

// A macro's replacement list as tokens, made when the macro is first expanded or compared (a
// header set defines tens of thousands of macros, most of which are never expanded), with what
// it keeps from one expansion to the next: when the last one ended
// (`CpContext::expansionserial`), and the generation of the table at which its identifiers'
// macros were looked up (the copies of the list take them along).
struct MacroRun {
  long expandedat = 0;
  std::uint32_t lookedat = 0;
  std::uint32_t bodylen = 0;
  std::uint32_t params = 0;  // parameter tokens in the list
  bool hashes = false;       // '#' or '##' operators in the list
  bool names = false;        // identifiers in the list
  MacroToken* body = nullptr;
  char* text = nullptr;  // the list's white space and characters, in order
};

// A macro lives in one block: this record, then its name and what followed the name on its
// definition line (parameters and replacement list, its comments included), then a newline.
// A header set makes tens of thousands of them, so the record is kept small.
struct Macro {
  MacroRun* run = nullptr;  // its tokens, once made
  std::uint32_t namelen = 0;  // characters of the name
  std::uint32_t serial = 0;   // order of definition
  int nparams = 0;            // 0 object-like, -1 "()", else the parameter count
  std::uint16_t textlen = 0;  // characters of what followed the name (at most kMacroTextMax)
  std::uint8_t state = 0;
  bool active : 1 = false;  // on the active list of the current line
  bool used : 1 = false;    // expanded since the last `takeusedmacros`
  char* text() { return reinterpret_cast<char*>(this + 1); }
  const char* text() const { return reinterpret_cast<const char*>(this + 1); }
  std::string_view name() const { return {text(), namelen}; }
  std::string_view definition() const { return {text() + namelen, textlen}; }
  // Bytes of the block of a record (8-byte aligned).
  static std::size_t blocksize(std::size_t namelen, std::size_t textlen) {
    return (sizeof(Macro) + namelen + textlen + 1 + 7) / 8 * 8;
  }
};
// The longest text a macro keeps (a definition whose text is longer has its tokens made at once).
inline constexpr std::size_t kMacroTextMax = 0xFFFF;

// The macros by name, looked up for every identifier a line expands: open addressing over a
// power-of-two table whose slots keep each name's hash; a removal moves back the entries that
// probed past the emptied slot, so a probe ends at the first empty slot.
//
// The table also holds the macros: a header of register definitions makes tens of thousands,
// which take no allocation of their own (each one's block cut from large blocks, the newest
// given back when its macro goes at once). A slot names its macro by its place in those blocks
// (8 bytes a slot, not 16). The slots are at most three quarters full, for the table is probed
// for every identifier a line expands. The first block is small; the later ones, and a table
// of many slots, are big blocks (support::bigblock), which a header set fills in a few faults.
class MacroTable {
 public:
  static std::uint32_t hashof(std::string_view name);
  Macro* find(std::string_view name) const { return find(name, hashof(name)); }
  Macro* find(std::string_view name, std::uint32_t hash) const;
  // A blank record named `name` with room for `size` more characters (and a newline), not in
  // the table.
  Macro* make(std::string_view name, std::size_t size);
  // Gives back a record that is not in the table.
  void release(Macro* macro);
  // Room for a replacement list of `tokens` tokens and `size` characters (kept with the table).
  MacroRun* run(std::size_t tokens, std::size_t size);
  // Adds a macro whose name (of hash `hash`) is not in the table.
  Macro* add(Macro* macro, std::uint32_t hash);
  // Takes the macro of `name` out of the table (still to be released), or null.
  Macro* remove(std::string_view name);
  template <class F>
  void each(F f) const {
    for (std::size_t i = 0; i < nslots_; ++i)
      if (slot(i).place) f(*at(slot(i).place));
  }
  // Counts the changes of the table (from 1), so that a lookup can be kept until the next.
  std::uint32_t generation() const { return generation_; }

 private:
  // A record lies in a block of at most 2 MB (a record that needs more has a block of its own,
  // and lies at its start): a place is the block's index and the record's offset in eighths,
  // plus 1.
  static constexpr std::size_t kFirstBlock = support::kBigBlockFrom / 2;
  static constexpr unsigned kOffsetBits = 18;
  static_assert(support::kBigBlock / 8 <= std::size_t{1} << kOffsetBits);
  static constexpr std::size_t kMaxBlocks = (std::size_t{1} << (32 - kOffsetBits)) - 1;
  struct Slot {
    std::uint32_t hash = 0;   // the low half of the name's hash
    std::uint32_t place = 0;  // where the macro lies; 0 for an empty slot
  };
  Slot& slot(std::size_t i) const { return reinterpret_cast<Slot*>(slots_.get())[i]; }
  Macro* at(std::uint32_t place) const {
    std::uint32_t p = place - 1;
    return reinterpret_cast<Macro*>(blocks_[p >> kOffsetBits].get() + (p & ((1u << kOffsetBits) - 1)) * 8);
  }
  std::uint32_t placeof(const Macro* macro) const;
  std::size_t slotof(std::string_view name, std::uint32_t hash) const;
  // `size` bytes of the current large block (8-byte aligned).
  char* carve(std::size_t size);
  support::BigBlock slots_;  // zeroed: every slot empty
  std::size_t nslots_ = 0;
  std::size_t count_ = 0;
  std::uint32_t generation_ = 1;
  std::vector<support::BigBlock> blocks_;
  std::size_t blockused_ = 0;
};

// The arguments of one macro call being expanded, and the uses left of each parameter.
struct MacroCall {
  std::vector<PPToken*> args;
  std::vector<int> uses;
};

// One walk of the expansion over a list (macros.cpp): the list's slot, the walk's slot of the
// token it is at, and for the first walk over a macro's expansion, whether that expansion's
// first token went to the -e writer already (its place then keeps its own white space).
struct ExpansionWalk {
  PPToken** head = nullptr;
  PPToken*** at = nullptr;
  bool* started = nullptr;  // null: the line's own walk, or a walk over an argument or a later pass
  long events = 0;          // CpContext::rescanevents when the walk began
};

// ---- parser tokens, names and constants ----------------------------------------------------

// An interned identifier: two names are the same exactly when their records are.
struct Name {
  std::string text;
  bool declared = false;  // mark set when the name is first declared
  Symbol* newest = nullptr;  // the newest symbol of this name on the identifier list
};

// A string literal or floating constant, pooled by its bytes within one constant section.
struct PoolConstant {
  PoolConstant* next = nullptr;
  std::int32_t section = 0;
  std::uint16_t uses = 0;  // users minus one
  std::uint16_t label = 0;
  std::uint8_t formsneeded = 0;
  std::uint8_t formswritten = 0;
  std::string data;
};

struct Token {
  std::uint16_t code = 0;
  long line = 0;
  std::uint32_t column = 0;
  std::uint32_t length = 0;
  // By code: identifier: its name; integer or character constant: the value; string or
  // floating constant: its pool constant; #asm text: the text.
  const Name* name = nullptr;
  std::int32_t value = 0;
  PoolConstant* constant = nullptr;
  std::shared_ptr<std::string> asmtext;
};

// A token recorded for replay (inline expansion reads a function body again): the token with
// the file it came from and, for a string or #asm line, its bytes.
struct RecordedToken {
  std::string file;
  Token token;
  std::string bytes;
};

// Normal: tokens come from the source; record: they also go to the recording; replay: they
// come from the recording instead of the source.
enum class LexMode : std::uint8_t { normal, record, replay };

// The state of the lexer that `settokensource` saves while it reads a given token list.
struct LexerState {
  std::array<Token, 3> ring;
  int ringpos = 0, pushed = 0;
  int cur = -1;                     // ring slot of the current token, -1 while none
  PPToken* pending = nullptr;       // next preprocessing token to convert
  PPToken* pendinghead = nullptr;   // the list it belongs to, freed when used up
  bool givenlist = false;           // reading a given list (settokensource): no lines are read
  LexMode mode = LexMode::normal;
  const Token* current() const { return cur < 0 ? nullptr : &ring[static_cast<std::size_t>(cur)]; }
};

// ---- options -------------------------------------------------------------------------------

struct CpOptions {
  int ad = 0, c99 = 0, cc = 0, ck = 0, cp = 0, cr = 0, csb = 0, e = 0, ge = 0, l = 0, md = 0, nb = 0, nc = 0,
      ne = 0, np = 0, ns = 0, pb = 0, p = 0, rb = 0, sa = 0, u = 0, xd = 0, xp = 0, xu = 0, xx = 0, x = 0;
  int m = 0, w = 0;
  std::optional<std::string> output, errfile;
  support::CountdownTable defines{128}, headers{128}, includes{128};
};

// ---- the context ---------------------------------------------------------------------------

struct CpContext {
  CpOptions opt;
  int warnlevel = 0;  // 0 none, 1-7 that level and above, -1 every warning an error
  std::string sourcename;
  std::vector<std::string> includepath;
  std::vector<std::string> pathlists;  // include path entries read as lists of directories

  // Run environment (tests, fuzzing)
  std::string fixedtime;  // "Mmm dd yyyy hh:mm:ss" for __DATE__ and __TIME__ (empty: clock)
  std::unordered_map<std::string, std::string> memfiles;
  bool diskfiles = true;
  bool interrupts = true;
  bool keepfailed = false;
  bool skipguarded = true;  // guarded headers are skipped (guards.cpp)

  // Outputs
  support::OutputFile out;    // preprocessed text, dependency line or intermediate file
  support::OutputFile errfile;  // +e; diagnostics go to the error stream without it
  std::FILE* err = stderr;    // the error stream
  int errors = 0;
  long diagcount = 0;         // diagnostic lines written (errors, warnings, messages)
  long lastline = -1;         // position of the last diagnostic
  long lastcolumn = -1;

  // Source input
  std::deque<SourceFile> files;  // every file opened, in opening order
  std::vector<OpenFile> stack;   // open files, the current one last
  std::optional<std::size_t> unwindto;  // unwinding after the depth limit, down to this depth (source.cpp)
  std::unordered_map<std::string, GuardRecord> guards;  // by the path a file was opened by
  std::unordered_map<std::string, bool> checkedinputs;  // paths opened: whether an output's file
  GuardWatch guardwatch;
  std::string guardtext;         // what -e writes for a header just skipped
  long guardskips = 0;           // #includes that skipped a guarded header
  support::BigString sparefile;  // the buffer of the last file closed, for the next one
  int mdcolumn = 0;
  bool incomment = false;
  int asmflag = 0;               // 0 outside an #asm block, 1 at its first line, 2 later
  bool endofinput = false;
  bool lineset = false;          // a #line number is in force
  long linenumber = 0;
  std::optional<std::string> linefile;
  std::unique_ptr<char[]> linebuf;
  std::size_t linestart = 0, lineend = 0;
  std::vector<std::size_t> physstarts;  // offsets of the physical lines of the logical line
  TextPool linepool;                    // texts made during the current line
  std::vector<std::unique_ptr<PPToken[]>> tokenblocks;
  PPToken* freetokens = nullptr;
  long linetokens = 0;         // tokens made since the logical line began
  long livetokens = 0;         // tokens taken from the free list and not given back
  long linelive = 0;           // `livetokens` when the logical line began
  bool linefull = false;       // the logical line filled the buffer while lines were appended
  bool longreported = false;   // "line too long" was said for the physical line now read
  bool toolarge = false;       // the line's expansion was given up
  bool toolargereported = false;
  long rescanevents = 0;       // what may leave a further expansion pass work (macros.cpp)
  // Under -e, the front of a line whose expansion goes on, which nothing later can change,
  // goes to the writer as text while the expansion runs (macros.cpp), so that a long expansion
  // is held as its text rather than as tokens. `written` counts the tokens of the line that
  // went ahead, which the line's limit still counts as held; `writeahead` is the held count
  // at which the expansion looks for such a front again, `writeaheadstep` tokens after the
  // last look.
  std::function<void(PPToken* list)> frontwriter;
  long written = 0;
  long writeahead = 0;
  long writeaheadstep = kWriteAhead;
  long aheadtotal = 0;  // tokens written ahead in the run

  // Directives
  std::vector<CondFrame> conds;
  bool indirective = false;

  // Macros
  MacroTable macros;
  std::vector<Macro*> activelist;
  std::deque<MacroCall> calls;      // the calls being expanded, by depth (macros.cpp)
  std::size_t calldepth = 0;
  std::vector<PPToken*> argends;    // last tokens of the arguments being collected
  std::vector<ExpansionWalk> walks;  // the walks in progress, the line's first
  long macroserial = 0;
  std::vector<std::string_view> macroparams;  // the parameters of the definition being read
  long expansionserial = 0;         // counts the starts and ends of expansions
  std::string timestamp;  // taken at the first use of __DATE__ or __TIME__

  // Lexer
  LexerState lex;
  std::unordered_map<std::string, std::unique_ptr<Name>> names;
  PoolConstant* pool = nullptr;
  std::unordered_map<std::string, PoolConstant*> poolindex;  // by section (4 bytes) and bytes
  std::int32_t constsection = 0;
  std::vector<LexerState> savedlexers;
  std::vector<RecordedToken>* recording = nullptr;  // record mode: where tokens go
  const std::vector<RecordedToken>* replay = nullptr;  // replay mode: where they come from
  std::size_t replaypos = 0;
  const RecordedToken* replayed = nullptr;  // the record delivered last (the position)

  // Declarations and types
  TypePool types;
  Pool<ExprNode> exprs;
  std::deque<ConstValue> constvalues;  // the values of const objects, kept for the whole run
  Pool<StmtNode> stmts;
  SymbolPool symbols;
  Symbol* idents = nullptr;      // identifier list, newest first (records.cpp changes it)
  std::uint32_t identserial = 0; // symbols put on it so far
  mutable long lookupsteps = 0;  // symbols the lookups looked at (the tests check its growth)
  Symbol* tags = nullptr;        // file-scope tags
  Symbol* spaces = nullptr;      // space modifiers, newest first
  Symbol* attributes = nullptr;  // #pragma attribute names
  Symbol* filesyms = nullptr;    // the current source file's symbols, newest first
  std::uint16_t nextuserbit = 0x80;
  int nesting = 0;               // depth of nested declarators, members and constants
  // Default spaces by kind (0 file scope and extern, 1 static, 2 locals and parameters, 3 pointer
  // targets): data, functions, and a const table of its own; `consttable` selects one of them.
  std::array<std::uint16_t, 4> dataspaces{}, fnspaces{}, constspaces{};
  std::array<std::uint16_t, 4>* consttable = &fnspaces;
  struct Builtins {
    TypeNode uchar, schar, ushort, sshort, uint, sint, ulong, slong, flt, dbl, voidt, boolt;
    TypeNode* plainchar = nullptr;
  } builtin;
  // Expressions (expr*.cpp): the parse state of the expression being read and the known values.
  struct ExprState {
    int conddepth = 0;      // '&&'/'||' right operands and '?:' false operands around this point
    int questiondepth = 0;  // '?:' middle or false operands around this point
    int loopdepth = 0;      // loops around this point (uses inside them weigh more)
    int calls = 0;          // calls made by the function being compiled
    int inlinecalls = 0;    // inline calls made by the function being compiled
    int depth = 0;          // nesting of the expression being read, bounded
    bool abandoned = false; // nested too deeply: the expression is given up without more messages
    bool toocomplex = false;  // given up for its levels of operators (`abandoned` is set too)
    bool quietdeep = false; // #if: the directive reports an expression given up
    bool staticinit = false;  // reading the initializer of an object with static storage
    bool nosubstitute = false;  // a sizeof operand: no constant replacement
    ExprNode* known = nullptr;  // the known-value list, newest first (cells chained by `middle`)
  } expr;
  std::int32_t label = 1;         // the last label number given
  bool declaredsomething = false; // a file-scope declaration was read
  std::int32_t functionnumber = 2;
  // Intermediate file
  ir::Encoder ir;
  std::string irfile;             // the file name written last
  int irdepth = 0;                // levels of the tree being written
  bool irtoodeep = false;         // a tree too deep to write was reported
  bool irfilewritten = false;
  // The frame block of the function being written: its name, label and space word; whether
  // its first parameter arrives in registers (its result comes back in them).
  std::string localblock;
  std::uint16_t localblocklabel = 0, localblockspace = 0;
  bool firstinregisters = false;
  // Debug tables (-x): the open file entry, the first label of its section (types described
  // before it are described again) and the chain label the next entry links from.
  // Symbols that got the flag `kFCallName` or `kFDataName` since the last function's tables
  // were written (with -x), in no particular order.
  std::vector<Symbol*> xrefnames;
  struct DebugState {
    std::string file;
    std::int32_t entry = 0, sectionfirst = 0, chain = 0;
    long lastline = 0;
  } dbg;
  // Block scope: the identifier-list head and the local tag-list head where the innermost block
  // began; the block's own names lie above them. Tags declared in a function body live on
  // `localtags` and are looked up before the file's.
  Symbol* blockmark = nullptr;
  Symbol* localtags = nullptr;
  Symbol* tagmark = nullptr;
  int blockdepth = 0;             // 0 at file scope
  // Function bodies (statement.cpp, function.cpp): the function being compiled, its goto
  // labels, the case list of the innermost switch, the initializations the block's
  // declarations made, and every block of the body (whose locals the frame layout walks).
  struct FunctionState {
    Symbol* function = nullptr;
    TypeNode* rettype = nullptr;
    Symbol* labels = nullptr;
    std::unordered_map<const Name*, Symbol*> labelindex;  // the labels by name
    Symbol* filescope = nullptr;          // the identifier list's head when the function began
    Symbol** cases = nullptr;             // null outside any switch
    std::vector<StmtNode*> inits;         // statements made by local initializers, in order
    std::vector<StmtNode*> blocks;
    std::deque<std::string> texts;        // #asm texts of the body
    // The register slots (bits 0x1 and 0x2): those no local of the enclosing blocks holds,
    // those no local of the function ever took (record 145), those a byte value may take.
    std::uint16_t freeslots = 0, unusedslots = 0, byteslots = 0;
    // While an inline body is expanded: the label its `return`s jump to and the temporary
    // that receives the value (null when the value is not used).
    Symbol* inlineexit = nullptr;
    ExprNode* inlinedest = nullptr;
  } fn;
  // Inline functions (inline.cpp): each one's body as recorded tokens, its definition's type
  // (the parameter names), how the body uses each parameter (read, assigned, its address
  // taken, how many reads) and whether it may change anything but its own locals (a store
  // elsewhere, a call, #asm); the temporaries' counter.
  struct InlineParam {
    bool used = false, assigned = false, addressed = false;
    int uses = 0;
  };
  struct InlineBody {
    std::vector<RecordedToken> tokens;
    TypeNode* type = nullptr;
    std::vector<InlineParam> params;
    bool writes = false;
  };
  std::unordered_map<const Symbol*, InlineBody> inlines;
  int inlinetemps = 0;
  bool tempstaken = false;  // a temporary was taken since the last statement ended
  int inlinenesting = 0;  // expansions being parsed around this point

  CpContext();
  CpContext(const CpContext&) = delete;
  CpContext& operator=(const CpContext&) = delete;
  ~CpContext();
};

// ---- pass.cpp ------------------------------------------------------------------------------
// The switches that options imply, and the warning level from -w and -ck.
void implications(CpContext& ctx);

// ---- source.cpp ----------------------------------------------------------------------------
// A source whose first byte is this is scrambled; `scramble` makes one from plain text.
inline constexpr unsigned char kScrambled = 0xFE;
std::string scramble(std::string_view text);
std::string descramble(std::string_view bytes);
bool opensource(CpContext& ctx, const std::string& name, bool search);
bool readlogline(CpContext& ctx, bool append);
std::string_view logline(const CpContext& ctx);
// Cuts a logical line into tokens; `report` off leaves out the message of an unclosed quote
// (for a text cut once more). The text ends with a newline, or a NUL follows it.
PPToken* tokenizeline(CpContext& ctx, const char* text, std::size_t length, bool positions, bool report = true);
// The tokens of the logical line just read. The replacement list of a #define line with no
// quote, comment or backslash in it stays one token of code kDefineText, its text: the macro
// keeps that text and cuts it into tokens only when it is expanded; `splitdefinetext` cuts it
// where the tokens are needed now.
PPToken* tokenizelogline(CpContext& ctx);
void splitdefinetext(CpContext& ctx, PPToken* list);
// Reads the next logical line in append mode and puts its tokens in place of the
// end-of-line token at `eolslot`; false at the end of input.
bool appendline(CpContext& ctx, PPToken** eolslot);
// Tokens come from blocks of the context and go back to its free list: `newpptoken` makes a
// blank token, `copypptoken` an unlinked copy; `moretokens` refills the free list.
PPToken* moretokens(CpContext& ctx);
inline PPToken* newpptoken(CpContext& ctx) {
  PPToken* t = ctx.freetokens ? ctx.freetokens : moretokens(ctx);
  ctx.freetokens = t->next;
  ++ctx.linetokens;
  ++ctx.livetokens;
  *t = PPToken{};
  return t;
}
inline PPToken* copypptoken(CpContext& ctx, const PPToken& from) {
  PPToken* t = ctx.freetokens ? ctx.freetokens : moretokens(ctx);
  ctx.freetokens = t->next;
  ++ctx.linetokens;
  ++ctx.livetokens;
  *t = from;
  t->next = nullptr;
  return t;
}
void freepptokens(CpContext& ctx, PPToken* list);
// Gives back the list from `first` to `last`, whose last token and length are known.
inline void freepptokens(CpContext& ctx, PPToken* first, PPToken* last, long count) {
  last->next = ctx.freetokens;
  ctx.freetokens = first;
  ctx.livetokens -= count;
}
const char* linetext(CpContext& ctx, std::string_view text);
long curline(const CpContext& ctx);
const std::string& curfile(const CpContext& ctx);
bool groupactive(const CpContext& ctx);
// For a logical line of a group not compiled that is no conditional directive: takes the
// comment state it leaves and returns true (its tokens are not needed); false for any other
// line, which is then read as usual.
bool unreadline(CpContext& ctx, std::string_view line);

// ---- guards.cpp ----------------------------------------------------------------------------
// The record of a guarded header that an #include of `path` may skip now (its macro defined,
// no #asm block open), or null.
const GuardRecord* skippable(CpContext& ctx, const std::string& path);
// Begins to watch the file just opened by an #include (when nothing is known of it yet).
void watchguard(CpContext& ctx);
// The watch's steps: a line that `dodirective` takes (true when it is the guard's directive,
// to be followed by `guardlineafter` once executed), an #else or #elif, and the end of a file.
bool guardlinebefore(CpContext& ctx, const PPToken* list);
void guardlineafter(CpContext& ctx);
void guardswitched(CpContext& ctx);
void guardended(CpContext& ctx, const OpenFile& f);

// ---- diag.cpp ------------------------------------------------------------------------------
std::string diagnofile(const CpContext& ctx, const std::string& name, bool iserror);
// Reports one diagnostic: an error, or a warning when the message text begins with 'W' and
// its level digit.
void diagmsg(CpContext& ctx, CpMsg message, std::string_view argument = {});
void diagtext(CpContext& ctx, const std::string& text);
// Writes a whole diagnostic line to the error file, or to the error stream without one.
void diagline(CpContext& ctx, const std::string& line);
// Reports a text that is always an error (#error).
void diagerror(CpContext& ctx, const std::string& text);

// ---- directives.cpp ------------------------------------------------------------------------
PPToken* dodirective(CpContext& ctx, PPToken* list);
void writepreproc(CpContext& ctx);
void definearg(CpContext& ctx, const std::string& text);
void checkendif(CpContext& ctx);

// ---- macros.cpp ----------------------------------------------------------------------------
// Parses the rest of a #define line into a macro that is not yet entered; null when its
// parameter list is malformed.
Macro* parsemacro(CpContext& ctx, std::string_view name, PPToken* rest);
// Gives back a macro that is not (or no longer) in the table, with its body.
void dropmacro(CpContext& ctx, Macro* m);
Macro* definemacro(CpContext& ctx, std::string_view name, PPToken* rest, std::uint32_t hash);
// Whether the rest of a #define line (the tokens after the name) defines `old` again;
// false, after its message, when its parameter list is malformed.
bool samedefinition(CpContext& ctx, Macro& old, PPToken* rest);
Macro* findmacro(CpContext& ctx, std::string_view name);
void undefmacro(CpContext& ctx, std::string_view name);

int isbuiltin(std::string_view name);
bool expandmacros(CpContext& ctx, PPToken** slot, int mode);
int nrvlvalue(const CpContext& ctx);
// The macros expanded since the last call, newest definition first, each with the characters
// of its body's first token (for the debug information); their marks are cleared.
std::vector<std::pair<std::string, std::string>> takeusedmacros(CpContext& ctx);

// ---- ifexpr.cpp ----------------------------------------------------------------------------
// Evaluates the constant expression of #if and #elif from the lexer; false when it is bad.
bool ifexpression(CpContext& ctx, std::int32_t& value);

// ---- lexer.cpp -----------------------------------------------------------------------------
Token& gettoken(CpContext& ctx);
void ungettoken(CpContext& ctx);
void settokensource(CpContext& ctx, PPToken* list);
int endtokensource(CpContext& ctx);
const Name* intern(CpContext& ctx, std::string_view text);
PoolConstant* internstring(CpContext& ctx, std::string_view bytes);
void convnumber(CpContext& ctx, Token& token, const PPToken& pp);
void convchar(CpContext& ctx, Token& token, const PPToken& pp);
std::string convstring(CpContext& ctx, std::string_view text);
void scale10(double& x, int n);
int keywordcode(std::string_view text);
// Record mode: every token delivered from now on is appended to `into`.
void startrecording(CpContext& ctx, std::vector<RecordedToken>& into);
// Replay mode: tokens come from `from`, then the end token, and the mode returns to normal.
void startreplay(CpContext& ctx, const std::vector<RecordedToken>& from);
void normalmode(CpContext& ctx);

// ---- records.cpp ---------------------------------------------------------------------------
void setupbuiltins(CpContext& ctx);
Symbol* newsym(CpContext& ctx, Symbol** list, const Name* name, std::uint8_t kind, TypeNode* type);
// The first symbol of `name` that is not hidden on the list from `head` up to `end`. On the
// identifier list this is found through the names' index, elsewhere by walking the list.
Symbol* lookup(const CpContext& ctx, const Name* name, Symbol* head, Symbol* end = nullptr);
// The identifier list is a stack: `pushident` puts a symbol on it, `popidents` takes off the
// symbols above `mark` and returns them (newest first, ended by null), `unnameident` drops
// the name of a symbol on it. They keep the index that `lookup` reads.
void pushident(CpContext& ctx, Symbol* s);
Symbol* popidents(CpContext& ctx, Symbol* mark);
void unnameident(Symbol* s);
std::int32_t newlabel(CpContext& ctx);

// Counts one level of nesting for as long as it lives; `deep` is true (after one message, which
// names what nests: a declaration unless told) when the source nests beyond what the parser
// follows, so that no input can exhaust the stack.
class NestingGuard {
 public:
  explicit NestingGuard(CpContext& ctx, CpMsg what = CpMsg::nestedtoodeep);
  ~NestingGuard() { --ctx_.nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool deep() const { return deep_; }

 private:
  CpContext& ctx_;
  bool deep_;
};

// ---- constant.cpp --------------------------------------------------------------------------
// A constant expression: its value in `value`; false (and 0) when no expression starts here.
// Mode 0 allows an empty expression silently, 1 reports it, 2 (#if) also replaces constants
// under -nc.
bool constexpression(CpContext& ctx, std::int32_t& value, int mode);
// The integer constant of array sizes, bit-field widths, enumeration values and addresses.
bool constantexpr(CpContext& ctx, std::int32_t& value);

// ---- exprparse.cpp -------------------------------------------------------------------------
// A full expression with ','; null (the token given back) when none starts here. `discard`
// says the value is not used.
ExprNode* expression(CpContext& ctx, bool discard);
ExprNode* assignexpr(CpContext& ctx);

// ---- exprbinary.cpp ------------------------------------------------------------------------
// The expression in `slot` made a test (a comparison, '&&', '||' or a constant); null when it
// has no scalar type.
ExprNode* testexpr(CpContext& ctx, ExprNode** slot);

// ---- exprassign.cpp ------------------------------------------------------------------------
// Constant replacement and known values for the expression in `slot`.
void substitute(CpContext& ctx, ExprNode** slot);
ExprNode* knownvalue(CpContext& ctx, const ExprNode* e);
// Forgets every known value (after a call, where control flow joins).
void forgetvalues(CpContext& ctx);

// ---- types.cpp -----------------------------------------------------------------------------
std::int32_t typesize(CpContext& ctx, const TypeNode* t, bool quiet = false);
// The largest object: the 68HC05 addresses 64 KB, and sizeof's unsigned int, an offset within
// an object and a reservation of storage all hold 16 bits.
inline constexpr std::int64_t kMaxObject = 0xFFFF;
// A type's size without messages and without a cut at 32 bits (an incomplete part counts 0).
std::int64_t fullsize(CpContext& ctx, const TypeNode* t);
// Whether `type` fits the address space; one that does not is reported, naming `what`, at
// `line` and `column` (at the current token when `line` is 0), and its arrays are cut to one
// element each, so that nothing made of it reports it again.
bool fitsaddressspace(CpContext& ctx, TypeNode* type, std::string_view what, long line = 0, std::uint32_t column = 0);
bool sametype(const CpContext& ctx, const TypeNode* a, const TypeNode* b);
bool assignable(const CpContext& ctx, const TypeNode* target, const TypeNode* source);
void mergetypes(CpContext& ctx, Symbol* old, const Symbol* now);
bool wider(std::uint8_t a, std::uint8_t b);
bool isinteger(const TypeNode* t);
// The warnings of assigning a value of `source` (a constant when `constant` is given).
void checkassign(CpContext& ctx, const TypeNode* target, const TypeNode* source,
                 std::optional<std::int32_t> constant = std::nullopt);
void checkunit(CpContext& ctx, bool final);

// ---- declarations.cpp ----------------------------------------------------------------------
std::uint16_t mergespace(const CpContext& ctx, std::uint16_t word, int kind, std::uint8_t typecode);
void setmodel(CpContext& ctx, int m);
// Block scope: `openblock` starts a block (its names hide outer ones until `closeblock`);
// `localdeclarations` reads the declarations at the start of a block into it; `closeblock`
// takes the block's own names off the identifier list (outer names are seen again) and
// returns them, newest first, for the block's local list.
struct BlockMarks {
  Symbol* idents = nullptr;
  Symbol* tags = nullptr;
};
BlockMarks openblock(CpContext& ctx);
void localdeclarations(CpContext& ctx);
Symbol* closeblock(CpContext& ctx, const BlockMarks& saved);
// A type name after '(' (a cast or sizeof operand): true with its type when one starts here;
// a name declared in it is "name unexpected in abstract type".
bool readtypename(CpContext& ctx, TypeNode*& type);

// ---- irwriter.cpp --------------------------------------------------------------------------
void flushir(CpContext& ctx);
void putfilename(CpContext& ctx, const std::string& name);
void putline(CpContext& ctx, long line);
void putasmrecords(CpContext& ctx, std::string_view text);
bool putsymname(CpContext& ctx, const Symbol* s);
void putsymdef(CpContext& ctx, const Symbol* s);
void putxref(CpContext& ctx, const Symbol* s, int mode);
void putreserve(CpContext& ctx, std::int32_t size);
void putend(CpContext& ctx);
void putspaces(CpContext& ctx);
void putpending(CpContext& ctx);
// The SymbolName of a symbol: its name, the label of a static, and the class byte.
ir::SymbolName irsymname(const CpContext& ctx, const Symbol* s);

// ---- irwriterstmt.cpp (functions, statements, expressions and types) ----------------------
// What `putfunction` needs of a function whose passes are done.
struct FunctionRecord {
  Symbol* function = nullptr;
  StmtNode* body = nullptr;          // the kind-16 body
  Symbol* params = nullptr;          // the parameters as locals, newest first (through `next`)
  long declline = 0, braceline = 0;  // the declarator's line and the opening brace's
  std::int32_t frame = 0;            // lowest frame offset of the locals (negative), 0 for none
  std::uint8_t freeslots = 0;        // register slots left unused: bits 0x1 and 0x2
  Symbol* gotolabels = nullptr;      // the function's goto labels (debug tables with -xx)
};
// The positions a source range (record 188) spans.
enum class RangeMode : std::uint8_t { whole, docondition, forinit, forstep, forcondition };
std::uint8_t registerclass(std::uint16_t space);
// A line number as a line word: above 32767 it is written as 32767, after a warning.
std::uint16_t lineword(CpContext& ctx, long line);
ir::TypeDesc typedesc(CpContext& ctx, const TypeNode* t, std::uint16_t space);
void puttype(CpContext& ctx, const TypeNode* t, std::uint16_t space);
void putexpr(CpContext& ctx, const ExprNode* e, bool unused);
void putexprstmt(CpContext& ctx, const ExprNode* e);
void putretvalue(CpContext& ctx, const ExprNode* e, std::uint8_t cls);
void putlabel(CpContext& ctx, std::int32_t label, long line, bool loopmark);
void putjump(CpContext& ctx, std::int32_t jumpto, std::int32_t place, long line);
// sense false: jump to `label` when the condition holds; true: when it fails.
void putcondjump(CpContext& ctx, const ExprNode* e, std::int32_t label, bool sense);
// Writes the switch records of a case list (ascending values); true when it had no default.
bool putswitch(CpContext& ctx, std::int32_t dispatch, std::int32_t exit, const Symbol* cases, int size);
void putlinerange(CpContext& ctx, const StmtNode* s, RangeMode mode);
void putstmt(CpContext& ctx, const StmtNode* s, std::int32_t cont, std::int32_t brk);
void putfunction(CpContext& ctx, const FunctionRecord& f);

// ---- irwriterdebug.cpp (the C debug tables of -x) ------------------------------------------
// The 32-bit type word of a type; 0 after "type too complex for debug".
std::uint32_t typeword(CpContext& ctx, const TypeNode* t);
void putdbgfile(CpContext& ctx, const std::string& file);
void putdbgfunction(CpContext& ctx, const FunctionRecord& f);
void putdbgtable(CpContext& ctx, long lastline);

// ---- initializer.cpp -----------------------------------------------------------------------
// The data of an object with static storage after '=' (read here) between its label and its
// end record; false when no '=' follows.
bool initglobal(CpContext& ctx, Symbol* s);
// The initialization of a block-scope object after '=': the assignment to make, or null.
ExprNode* initlocal(CpContext& ctx, Symbol* s);

// ---- statement.cpp -------------------------------------------------------------------------
// A block after its '{': the local declarations, the statements, up to the '}'. `body` says it
// is a function's body (an implicit return closes it when its end is reachable).
StmtNode* compound(CpContext& ctx, StmtNode* cont, StmtNode* brk, StmtNode* block, bool body);
StmtNode* statement(CpContext& ctx, StmtNode* cont, StmtNode* brk);

// ---- function.cpp --------------------------------------------------------------------------
// A function definition from its '{' (or its old-style parameter declarations): the body
// parsed, the frame laid out and the function group written. `type` is the definition's own
// function type (its parameter names); `declline` the declarator's line.
void funcdef(CpContext& ctx, Symbol* fn, TypeNode* type, long declline);
// The type of a `_Bool` parameter or automatic local: a bit of its own byte (bit 0, width 1).
TypeNode* booltype(CpContext& ctx);
// The type in which a parameter declared `declared` of function `fn` arrives: the declared one
// when a prototype is in sight of the callers, else the one its callers promote it to.
TypeNode* receivedtype(CpContext& ctx, const Symbol* fn, TypeNode* declared);

// ---- inline.cpp ----------------------------------------------------------------------------
// Replaces the calls of inline functions in the expression at `slot` by their expanded bodies,
// run before it (a statement wrapper); `value` says whether the expression's value is used.
void expandinline(CpContext& ctx, ExprNode*& slot, bool value);

// ---- unit.cpp (declarations, functions and the intermediate file) --------------------------
void enterspacemodifiers(CpContext& ctx);
void putheader(CpContext& ctx);
void putasmtext(CpContext& ctx, const Token& token);
void externaldeclaration(CpContext& ctx);
void endofunit(CpContext& ctx);
// Whether `name` is an enumeration member in scope.
bool isenummember(CpContext& ctx, std::string_view name);
bool spacepragma(CpContext& ctx);
bool sectionpragma(CpContext& ctx);
bool attributepragma(CpContext& ctx);
bool infunction(const CpContext& ctx);

}  // namespace cp05
