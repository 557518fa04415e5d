// cg05's frame: the command line, the files, the header checks and the identification block,
// the loop over the unit's functions, and the end of the file with the exit status.
//
// The input is read record by record (reader.cpp), and the assembly of each function is
// written when the function ends, so that a run holds one function, not the unit. The -o file
// is the tools' output file: the text goes into a new file beside it, put in place when the
// unit is done, so that a run that fails leaves no -o file and an interrupted one leaves an
// existing file as it was. Standard output gets the text as the functions end.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "codegen/cg05.h"
#include "codegen/asmcalls.h"
#include "codegen/builtins.h"
#include "codegen/context.h"
#include "codegen/emitcodes.h"
#include "codegen/flow.h"
#include "codegen/function.h"
#include "codegen/messages.h"
#include "codegen/recursion.h"
#include "codegen/routines.h"
#include "codegen/statements.h"
#include "codegen/switch.h"
#include "support/options.h"
#include "support/process.h"

namespace cg05 {

using emitcode::hintline;
using emitcode::kVerbatim;
using emitcode::verbatim;

namespace {

constexpr support::ToolInfo kTool = {"68HC05 Code Generator", "file", kVersion, kDate};

// There is no error-format option: diagnostics have one form.
using OptionRow = support::OptionRow<CgOptions>;
const OptionRow kOptions[] = {
    {"a     optimize _asm code", &CgOptions::a},
    {"bss   do not use bss", &CgOptions::bss},
    {"ct    constants in code", &CgOptions::ct},
    {"dl#   output line information", &CgOptions::dl},
    {"+e*    error file name", &CgOptions::e},
    {"f     full source display", &CgOptions::f},
    {"l     output listing", &CgOptions::l},
    {"na    do not xdef alias names", &CgOptions::na},
    {"no    do not use optimizer", &CgOptions::no},
    {"o*    output file name", &CgOptions::o},
    {"nsh   do not share locals", &CgOptions::nsh},
    {"sf    split function sections", &CgOptions::sf},
    {"v     verbose", &CgOptions::v},
};

// The initial register state of a function: A, X and the long register preserved.
constexpr std::uint8_t kSpillXor = 0x0C;

// The size a line of #asm text counts for: one extended-address instruction.
constexpr int kAsmLineSize = 3;

[[noreturn]] void fail(CgContext& ctx, CgLine line, std::string_view argument = {}) {
  ctx.err << formatline(line, argument) << std::flush;
  support::stop(1);
}

// ---- files ---------------------------------------------------------------------------------

void openfiles(CgContext& ctx, const std::string& input) {
  if (!openinput(ctx, input)) fail(ctx, CgLine::cantopen, input);
  ctx.inputname = input;
  // Until the first file record, diagnostics name the input.
  ctx.sourcefile = " " + input;
  auto refused = [&](const support::OutputFile& file, CgLine line, const std::string& name) {
    fail(ctx, file.failure() == support::OutputFile::Failure::input ? CgLine::overwrites : line, name);
  };
  if (ctx.opt.o && !ctx.outfile.open(*ctx.opt.o, false, {input})) refused(ctx.outfile, CgLine::cantcreate, *ctx.opt.o);
  if (ctx.opt.e) {
    const std::string& name = *ctx.opt.e;
    std::vector<std::string> inputs = {input};
    // Two outputs that are one file, by any spelling: refused before either is written (the
    // output opened already is dropped unwritten, an old file of its name left as it was).
    if (ctx.opt.o && support::samepath(*ctx.opt.o, name)) fail(ctx, CgLine::erroutput, name);
    if (ctx.opt.o) inputs.push_back(*ctx.opt.o);
    if (!ctx.errfile.openmessages(name, inputs)) refused(ctx.errfile, CgLine::cantcreateerr, name);
  }
}

// The text made so far goes out: to the -o file's new file, or to standard output.
void putoutput(CgContext& ctx) {
  if (ctx.opt.o) ctx.outfile.write(ctx.output);
  else ctx.out << ctx.output;
  ctx.output.clear();
}

// The end of the unit's text: the -o file put in place. A run that ends early leaves the -o
// file as it was. A write that fails (a full device) fails the run and leaves no -o file: an
// old one would pass for this run's.
void writeoutput(CgContext& ctx) {
  putoutput(ctx);
  if (!ctx.opt.o) {
    ctx.out << std::flush;
    if (!ctx.out) {
      ctx.out.clear();
      ctx.err << formatline(CgLine::cantwrite, "standard output") << std::flush;
      ctx.errors = true;
    }
    return;
  }
  if (ctx.errors) {
    ctx.outfile.abandon();
    return;
  }
  if (!ctx.outfile.commit()) {
    ctx.err << formatline(CgLine::cantwrite, *ctx.opt.o + ": " + ctx.outfile.reason()) << std::flush;
    ctx.errors = true;
    ctx.outfile.abandon();
  }
}

// ---- header --------------------------------------------------------------------------------

// Returns false when the header stops all further work.
bool readheader(CgContext& ctx) {
  if (getbyte(ctx) != ir::kMagic) reporterr(ctx, CgMsg::badfile, ctx.inputname);
  if (getbyte(ctx) & ir::kBadTargetBits) reporterr(ctx, CgMsg::badflags, ctx.inputname);
  if (ctx.errors) return false;
  ctx.headeroptions = getbyte(ctx);
  ctx.nopromote = ctx.headeroptions & ir::kOptNoPromotion;
  ctx.debug = ctx.headeroptions & ir::kOptDebug;
  if (ctx.debug) ctx.opt.dl = 0;
  if (ctx.opt.dl) ctx.debug = true;
  if (getbyte(ctx) != ir::kVersionMark) reporterr(ctx, CgMsg::badversion, ctx.inputname);
  if (getbyte(ctx) > ir::kConfiguration) reporterr(ctx, CgMsg::badconfig, ctx.inputname);
  ctx.parsername = getstr(ctx);
  ctx.parserversion = getstr(ctx);
  ctx.parserdate = getstr(ctx);
  return true;
}

// The identification block: the parser's name, version and option words, then ours.
void putinfo(CgContext& ctx) {
  const std::string blank = verbatim(" "), wordstart = " .info \"" + verbatim(" -");
  emit(ctx, " .info \"%p%p%p:\";", {ctx.parsername, blank, ctx.parserversion});
  for (std::string word = getstr(ctx); !word.empty(); word = getstr(ctx)) emit(ctx, "%p%p\";", {wordstart, verbatim(word)});
  emit(ctx, " .info;");
  emit(ctx, " .info \"%p%p%p:\";", {support::progname(), blank, kVersion});
  const std::pair<int, std::string_view> listed[] = {
      {ctx.opt.a, "%pa%p"}, {ctx.opt.bss, "%pbss%p"}, {ctx.opt.ct, "%pct%p"}, {ctx.opt.nsh, "%pnsh%p"}, {ctx.opt.sf, "%psf%p"}};
  for (const auto& [set, format] : listed)
    if (set) emit(ctx, format, {wordstart, "\";"});
  emit(ctx, " .info;");
}

// ---- functions -----------------------------------------------------------------------------

// The body of the function in hand: its flow graph, the block code goes into, the blocks of
// the labels by number, and what the frame learns from the records.
struct Body {
  FlowGraph graph;
  int block = 0;
  std::map<std::uint16_t, int> labels;
  FrameUse use;
  std::uint8_t resultclass = 0;  // the class a return statement assigns, 0 for none
  int returnblock = -1;          // with line records: the block of the one return
};

void startfunction(CgContext& ctx, Body& body, const InRecord& r) {
  ctx.fn = getname(r.fields[0].name);
  ctx.function = ctx.fn.text;
  if (ctx.opt.v) ctx.err << ctx.fn.chars << ":\n" << std::flush;
  ctx.fnflags = mapspaces(ctx, static_cast<std::uint16_t>(r.fields[1].number));
  if (ctx.fnflags & kModInterrupt) ctx.interrupts.insert(ctx.fn.text);
  ctx.fnvalue = ctx.fn.mark == '^' || ctx.fn.mark == '&' ? 1 : 0;
  ctx.framename = ctx.fn.text + ".L";
  ctx.caller = ctx.fn.text;
  ctx.recursive = ctx.selfcall = false;
  ctx.reportedcalls.clear();
  ctx.stagebytes = ctx.resultbytes = 0;
  ctx.asmlabel.clear();
  ctx.framedepth = 0;
  ctx.argsize = 0;
  ctx.spillflags = 0;
  ctx.spillcells = 0;
  ctx.fncells = 0;
  ctx.fnstartline = 0;
  ctx.fnfirstline = ctx.fnlastline = 0;  // until the function's record 251
  ctx.reachable = true;
  body = Body{};
  body.graph.blocks.push_back(FlowBlock{"", 0, true, 0, {}, true});
}

// The block of label number `n`, made at its first mention.
int labelblock(Body& body, std::uint16_t n) {
  auto [it, made] = body.labels.try_emplace(n, static_cast<int>(body.graph.blocks.size()));
  if (made) body.graph.blocks.push_back(FlowBlock{labelname(n), 0, true, 0, {}});
  return it->second;
}

// Text still in the code buffer (a line record written before a jump or a return) is closed
// into a code item of its own, so that it is written where it was made.
void closepending(CgContext& ctx, Body& body) {
  if (ctx.codebuf.empty()) return;
  FlowItem code{kFlowCode, ctx.codesize, -1, ctx.codebuf};
  code.line = ctx.line;
  body.graph.blocks[static_cast<std::size_t>(body.block)].items.push_back(std::move(code));
  ctx.codebuf.clear();
  ctx.codesize = 0;
}

void additem(CgContext& ctx, Body& body, FlowItem item) {
  closepending(ctx, body);
  body.graph.blocks[static_cast<std::size_t>(body.block)].items.push_back(std::move(item));
}

// Whether the function is written for the debugger: line records, and one return.
bool debugreturns(const CgContext& ctx) { return ctx.debug && !ctx.opt.dl; }

// A return. For the debugger every return jumps to one return written last, where the
// function's end record stands: the debugger leaves a function's frame when the program
// reaches that record, and a function has one.
void genreturn(CgContext& ctx, Body& body) {
  if (!debugreturns(ctx)) {
    additem(ctx, body, FlowItem{kFlowReturn, 0, -1, {}});
    return;
  }
  closepending(ctx, body);
  if (body.returnblock < 0) {
    body.returnblock = static_cast<int>(body.graph.blocks.size());
    FlowItem ret{kFlowReturn, 0, -1, {}};
    ret.text = "%F\"" + debugtext(debuginfo::kFuncEnd, debuginfo::range(ctx.sourcefileverb, ctx.fnfirstline, ctx.fnfirstline)) + "\";";
    body.graph.blocks.push_back(FlowBlock{newlabel(ctx), 0, true, 0, {ret}, true, ctx.line});
  }
  genbranch(body.graph, body.block, body.returnblock);
}

// A label starts its block; code that reaches it from above jumps there, and the placement
// of marklabels turns that jump into a fall.
void definelabel(CgContext& ctx, Body& body, std::uint16_t n) {
  int block = labelblock(body, n);
  body.graph.blocks[static_cast<std::size_t>(block)].line = ctx.line;
  closepending(ctx, body);
  if (ctx.reachable) genbranch(body.graph, body.block, block);
  body.block = block;
  ctx.reachable = true;
}
// Whether code is chosen for the records that follow; unreachable statements write nothing.
bool live(const CgContext& ctx) { return ctx.reachable; }

void statement(CgContext& ctx, Body& body, const ir::Node& tree) {
  GenNode node = readexpr(ctx, tree);
  if (node.op == ir::kXAssign && node.operands.size() == 2 && node.operands[0].op == 0 && node.operands[0].storage == ir::kLeafResult)
    body.resultclass = node.operands[0].type.sizeclass();
  // A statement whose search for an order gave up has said so ("expression too complex"): the
  // run fails with that message, not with a panic.
  if (live(ctx) && !genexpr(ctx, body.graph, body.block, node) && !ctx.search.reported) panic(ctx, "VOID");
}

void conditional(CgContext& ctx, Body& body, const InRecord& r) {
  GenNode left = readexpr(ctx, r.fields[1].tree);
  GenNode right = readexpr(ctx, r.fields[2].tree);
  balancejump(left, right);
  if (!live(ctx)) return;
  int target = labelblock(body, static_cast<std::uint16_t>(r.fields[0].number));
  if (!genjump(ctx, body.graph, body.block, r.code, left, right, target) && !ctx.search.reported) panic(ctx, "NO CC");
}

// The first parameter: a value below long, or a pointer, arrives in A or X:A unless the
// function returns through a hidden pointer or is an interrupt function.
void firstparam(CgContext& ctx, Body& body, const InRecord& r) {
  GenType t = gettype(ctx, r.fields[0].type);
  std::uint8_t c = isbitfield(t.sizeclass()) || t.sizeclass() == kBit ? std::uint8_t{kUChar} : t.sizeclass();
  if (ctx.fnvalue || (ctx.fnflags & kModInterrupt)) return;
  if (c >= kLong && c != kPointer) return;
  bool onebyte = ((c == kChar || c == kUChar) && ctx.nopromote) || (c == kPointer && (t.pointee & kModTiny));
  body.use.registerargs = onebyte ? 1 : 2;
  // A register parameter arrives the same way; its cell is its own place in the frame, so
  // it is stored there at entry like any other.
  body.use.registerbyte = static_cast<std::uint8_t>(r.fields[1].number);
  if ((ctx.fnflags & kModAxReg) && (body.use.registerbyte & (kCellX | kCellA))) body.use.registerbyte ^= kCellX | kCellA;
  body.use.storeargs = true;
}

// A label that code text jumps to: the flow graph does not see those jumps, so its block is
// kept as an entry with a use.
void textjump(Body& body, std::uint16_t n) {
  FlowBlock& b = body.graph.blocks[static_cast<std::size_t>(labelblock(body, n))];
  b.entry = true;
  ++b.uses;
}

// The dispatch of a one- or two-byte switch, at its label (the jump of record 190 or 149 led
// there with the value in A, or X:A): the tables that follow, then a jump to the default.
void switchbody(CgContext& ctx, Body& body) {
  std::uint16_t fallback = ctx.switchdefault;
  bool twobytes = ctx.switchsize == 2;
  // The last case's code runs on to the statement after the switch, which follows the
  // dispatch: it jumps over it to a block of its own placed after the tables.
  int after = -1;
  if (ctx.reachable) {
    closepending(ctx, body);
    after = static_cast<int>(body.graph.blocks.size());
    body.graph.blocks.push_back(FlowBlock{newlabel(ctx), 0, true, 0, {}, false, ctx.line});
    genbranch(body.graph, body.block, after);
  }
  ctx.reachable = false;
  definelabel(ctx, body, ctx.switchlabel);
  std::int32_t base = 0;
  while (peekrecord(ctx).code == ir::kRDense || peekrecord(ctx).code == ir::kRCases) {
    InRecord t = takerecord(ctx);
    const auto& cases = t.fields[0].cases;
    for (const auto& c : cases) textjump(body, c.second);
    if (t.code == ir::kRDense) {
      if (twobytes) panic(ctx, "GJMPTAB FOR INT");
      std::vector<std::uint16_t> labels;
      for (const auto& c : cases) labels.push_back(c.second);
      if (!labels.empty()) densejump(ctx, base, cases[0].first, labels);
    } else if (twobytes) {
      pairlist(ctx, cases);
    } else {
      caselist(ctx, base, cases);
    }
  }
  closepending(ctx, body);
  genbranch(body.graph, body.block, labelblock(body, fallback));
  ctx.reachable = after >= 0;
  if (after >= 0) body.block = after;
}

// A switch on a long value in the long register: the run-time routine searches the table
// that the switch's head record wrote.
void longswitch(CgContext& ctx, Body& body, std::uint16_t table) {
  needroutine(ctx, "jltab");
  usecells(ctx, kUsesH);
  ctx.fncells |= routinecells("jltab");
  std::string name = labelname(table);
  std::string text = " lda #high(" + name + "); sta " + kHighCell + "; ldx #low(" + name + "); jmp c~jltab;";
  additem(ctx, body, FlowItem{kFlowCode, 7, -1, text});
}

// The line record of a statement (record 188), written with the statement's first code:
// the file (or under -dl 1 the function), the line and column where it starts and, where they
// differ, where it ends.
void linerecord(CgContext& ctx, const InRecord& r) {
  auto line = r.fields[0].number, column = r.fields[1].number, endline = r.fields[2].number, endcolumn = r.fields[3].number;
  auto number = [](std::int64_t n) { return static_cast<std::uint32_t>(n); };
  debuginfo::EntryText t = debuginfo::lineat(ctx.opt.dl == 1 ? ctx.fn.chars : ctx.sourcefileverb, number(line));
  if (column != 0 || (endcolumn != 0 && endline == line)) t.col = number(column);
  if (endline != line) t.line2 = number(endline);
  if (endcolumn != column) t.col2 = number(endcolumn);
  ctx.codebuf += "%I\"" + debugtext(debuginfo::kLine, t) + "\";";
}

// The records of a function body: statements and jumps into the flow graph, labels as its
// blocks, and what the frame needs.
void bodyrecord(CgContext& ctx, Body& body, InRecord& r) {
  switch (r.code) {
    case ir::kRFrame:
      ctx.framedepth = std::min<std::int32_t>(ctx.framedepth, static_cast<std::int32_t>(r.fields[0].number));
      break;
    case ir::kRCaseLabel:
    case ir::kRLabel:
      if (r.fields[1].number & ~ir::kLoopMark) ctx.line = static_cast<long>(r.fields[1].number & ~ir::kLoopMark);
      definelabel(ctx, body, static_cast<std::uint16_t>(r.fields[0].number));
      break;
    case ir::kRJumpGe: case ir::kRJumpGt: case ir::kRJumpEq: case ir::kRJumpLt: case ir::kRJumpLe: case ir::kRJumpNe:
      conditional(ctx, body, r);
      break;
    case ir::kRJump: case ir::kRSwitch2: case ir::kRSwitch1:
      closepending(ctx, body);
      if (live(ctx)) genbranch(body.graph, body.block, labelblock(body, static_cast<std::uint16_t>(r.fields[0].number)));
      ctx.reachable = false;
      break;
    case ir::kRReturn:
      if (live(ctx)) genreturn(ctx, body);
      ctx.reachable = false;
      break;
    case ir::kRSwitch4:
      if (live(ctx)) longswitch(ctx, body, static_cast<std::uint16_t>(r.fields[0].number));
      ctx.reachable = false;
      break;
    case ir::kRFreeSlots:
      ctx.spillflags = static_cast<std::uint8_t>(r.fields[0].number ^ kSpillXor);
      break;
    case ir::kRStatement:
      statement(ctx, body, r.fields[0].tree);
      break;
    case ir::kRRange:
      ctx.fnstartline = static_cast<std::uint16_t>(r.fields[0].number);
      if (ctx.debug && live(ctx)) linerecord(ctx, r);
      break;
    case kPreparedSwitch:
      switchbody(ctx, body);
      break;
    case ir::kRAsm: {
      // #asm text inside a function: copied with its local labels; the optimizer keeps it
      // unless -a. A line counts as one 3-byte instruction for branch shortening.
      std::string text = kVerbatim + asmlocals(ctx, r.fields[0].text);
      int size = 0;
      bool ends = !continuesline(ctx, r);
      if (ends) {
        text += '\n';
        if (!ctx.opt.no && !ctx.opt.a) text += std::string(handoff::kVolatileMark) + "\n";
        size = kAsmLineSize;
      }
      text += kVerbatim;
      // A call that the line makes is the function's, in the call graph too.
      ctx.asmline += r.fields[0].text;
      if (ends) {
        if (live(ctx)) text += asmcalledges(ctx, ctx.asmline, true);
        ctx.asmline.clear();
      }
      if (live(ctx)) additem(ctx, body, FlowItem{kFlowCode, size, -1, text});
      break;
    }
    case ir::kRParamSize:
      ctx.argsize = static_cast<std::int32_t>(r.fields[0].number) + ctx.fnvalue;
      break;
    case ir::kRFirstParam:
      firstparam(ctx, body, r);
      break;
    case ir::kRRegParam:
      paramcell(ctx, body.use, static_cast<std::uint8_t>(r.fields[0].number), static_cast<std::int32_t>(r.fields[1].number));
      break;
    case ir::kRSwitchEnd:
    case kRIgnored1:
    case kRIgnored2:
      break;
    default:
      panic(ctx, "BAD INPUT");
  }
}

// Reads the body up to the record that ends it (a function start, a function end or the end).
InRecord readbody(CgContext& ctx, Body& body) {
  for (;;) {
    InRecord r = readrecords(ctx, true);
    if (r.code == ir::kRFunction || r.code == ir::kREndFunction || r.code == 0) return r;
    bodyrecord(ctx, body, r);
  }
}

// The end of a body that runs off its last statement returns.
void writefunction(CgContext& ctx, Body& body) {
  if (ctx.reachable) genreturn(ctx, body);
  closepending(ctx, body);
  for (std::uint16_t target : ctx.switchtargets) textjump(body, target);
  ctx.switchtargets.clear();
  marklabels(body.graph);
  std::vector<int>& order = body.graph.order;
  if (body.returnblock >= 0 && std::erase(order, body.returnblock)) order.push_back(body.returnblock);
  // The optimizer would turn the jumps into returns that pass the end record by.
  body.graph.endblock = body.returnblock;
  body.use.depth = ctx.framedepth;
  body.use.argsize = ctx.argsize + ctx.stagebytes;
  body.use.resultbytes = ctx.resultbytes;
  body.use.recursive = ctx.recursive;
  // The run-time cells the code writes, or lets a routine or a called function change:
  // what an interrupt function saves.
  body.use.usedreg = ctx.fncells & kUsesReg;
  body.use.usedpair = ctx.fncells & kUsesPair;
  body.use.usedh = ctx.fncells & kUsesH;
  body.use.changedlreg = ctx.fncells & kUsesLreg;
  body.use.call = ctx.fncells & kUsesCall;
  body.use.routine = ctx.fncells & kUsesWork;
  body.use.acell = ctx.spillcells & kCellA;
  body.use.xcell = ctx.spillcells & kCellX;
  // The listing shows the function's head (its declarator to its opening brace) first.
  listsource(ctx, ctx.fnfirstline, ctx.fnlastline);
  Epilogue epi = genframe(ctx, body.use);
  body.graph.epilogue = epi.size;
  shortenbr(body.graph);
  // A return given a label of its own by the merging of returns.
  for (std::size_t i = 1; i < body.graph.blocks.size(); ++i)
    if (body.graph.blocks[i].label.empty()) body.graph.blocks[i].label = newlabel(ctx);
  // The optimizer learns at each return which result registers are live.
  std::string returntext = epi.text;
  if (!ctx.opt.no && body.resultclass == 0) returntext = hintline(handoff::kNoA) + returntext;
  else if (!ctx.opt.no && body.resultclass < kInt) returntext = hintline(handoff::kNoX) + returntext;
  emitflow(ctx, body.graph, returntext);
  // A function that never returns ends here, with a return that is never reached: its end
  // record then stands on an instruction of its own, not on whatever code the linker places
  // next (the debugger would leave the function's frame whenever that code runs).
  // The mark after it keeps the optimizer from removing it as unreachable.
  if (debugreturns(ctx) && body.returnblock < 0) {
    emit(ctx, "%F\"%p\"; rts;", {debugtext(debuginfo::kFuncEnd, debuginfo::range(ctx.sourcefileverb, ctx.fnfirstline, ctx.fnfirstline))});
    if (!ctx.opt.no) emit(ctx, "%p;", {handoff::kVolatileMark});
  }
  if (!ctx.opt.no) emit(ctx, "%p;", {handoff::kFunctionMark});
}

void functionloop(CgContext& ctx) {
  Body body;
  InRecord r = readrecords(ctx, false);
  while (r.code != 0) {
    if (r.code != ir::kRFunction) panic(ctx, "NO FUNC");
    startfunction(ctx, body, r);
    r = readbody(ctx, body);
    writefunction(ctx, body);
    putoutput(ctx);
    if (r.code == ir::kREndFunction) r = readrecords(ctx, false);
  }
  checkrecursion(ctx);
}

}  // namespace

int runpass(CgContext& ctx, std::vector<std::string> words) {
  support::removeoninterrupt();
  auto options = support::bindoptions<CgOptions>(kOptions, ctx.opt);
  support::parseopts(words, kTool, options);
  makesections(ctx);
  if (words.empty()) fail(ctx, CgLine::missinginput);
  openfiles(ctx, words[0]);
  if (readheader(ctx)) {
    putbanner(ctx);
    putinfo(ctx);
    selsection(ctx, kSecText);
    functionloop(ctx);
    putend(ctx);
  }
  writeoutput(ctx);
  closeerrfile(ctx);
  support::oninterrupt(nullptr);
  return ctx.errors ? 1 : 0;
}

int Cg05::run(std::vector<std::string> words) {
  CgContext ctx(out_, err_);
  return runpass(ctx, std::move(words));
}

}  // namespace cg05
