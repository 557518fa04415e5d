// cg05's frame: the command line, the files, the header checks and the identification block,
// the loop over the unit's functions, and the end of the file with the exit status.
//
// The input is read whole and decoded by the shared codec (reader.cpp). The assembly gathers
// in the context and is written once the unit is done, so that a run that ends early leaves
// no half-written output: after a header error the output is empty, after a panic a -o file
// this run made is removed and an existing one is left as it was.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "codegen/cg05.h"
#include "codegen/context.h"
#include "codegen/messages.h"
#include "support/options.h"
#include "support/process.h"

namespace cg05 {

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

void oninterrupt(int) { std::_Exit(2); }

[[noreturn]] void fail(CgContext& ctx, CgLine line, std::string_view argument = {}) {
  ctx.err << formatline(line, argument) << std::flush;
  support::stop(1);
}

// ---- files ---------------------------------------------------------------------------------

void openfiles(CgContext& ctx, const std::string& input) {
  std::ifstream file(input, std::ios::binary);
  if (!file) fail(ctx, CgLine::cantopen, input);
  std::ostringstream whole;
  whole << file.rdbuf();
  ctx.input = whole.str();
  ctx.inputname = input;
  if (ctx.opt.o) {
    // Made (or found) now without touching an existing file; written at the end.
    const std::string& name = *ctx.opt.o;
    if (support::samefile(name, input)) fail(ctx, CgLine::overwrites, name);
    bool existed = support::pathkind(name) != support::PathKind::missing;
    std::FILE* out = std::fopen(name.c_str(), "a");
    if (!out) fail(ctx, CgLine::cantcreate, name);
    std::fclose(out);
    ctx.outputmade = !existed;
  }
  if (ctx.opt.e) {
    const std::string& name = *ctx.opt.e;
    if (support::samefile(name, input) || (ctx.opt.o && support::samefile(name, *ctx.opt.o)))
      fail(ctx, CgLine::overwrites, name);
    ctx.errfile = std::fopen(name.c_str(), "w");
    if (!ctx.errfile) fail(ctx, CgLine::cantcreateerr, name);
  }
}

void writeoutput(CgContext& ctx) {
  if (!ctx.opt.o) {
    ctx.out << ctx.output << std::flush;
    return;
  }
  std::FILE* file = std::fopen(ctx.opt.o->c_str(), "w");
  if (!file) panic(ctx, "can't write!");
  bool written = std::fwrite(ctx.output.data(), 1, ctx.output.size(), file) == ctx.output.size();
  if (std::fclose(file) != 0 || !written) {
    ctx.outputmade = true;
    panic(ctx, "can't write!");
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
  constexpr std::string_view kWordStart = " .info \"\x06 -\x06";
  emit(ctx, " .info \"%p\x06 \x06%p:\";", {ctx.parsername, ctx.parserversion});
  for (std::string word = getstr(ctx); !word.empty(); word = getstr(ctx))
    emit(ctx, "%p%p\x06%p", {kWordStart, "\x06" + word, "\";"});
  emit(ctx, " .info;");
  emit(ctx, " .info \"%p\x06 \x06%p:\";", {support::progname(), kVersion});
  const std::pair<int, std::string_view> listed[] = {
      {ctx.opt.a, "%pa%p"}, {ctx.opt.bss, "%pbss%p"}, {ctx.opt.ct, "%pct%p"}, {ctx.opt.nsh, "%pnsh%p"}, {ctx.opt.sf, "%psf%p"}};
  for (const auto& [set, format] : listed)
    if (set) emit(ctx, format, {kWordStart, "\";"});
  emit(ctx, " .info;");
}

// ---- functions -----------------------------------------------------------------------------

void startfunction(CgContext& ctx, const InRecord& r) {
  ctx.fn = getname(r.fields[0].name);
  ctx.function = ctx.fn.text;
  if (ctx.opt.v) ctx.err << ctx.fn.chars << ":\n" << std::flush;
  ctx.fnflags = mapspaces(ctx, static_cast<std::uint16_t>(r.fields[1].number));
  ctx.fnvalue = ctx.fn.mark == '^' || ctx.fn.mark == '&' ? 1 : 0;
  ctx.framename = ctx.fn.text + ".L";
  ctx.framedepth = 0;
  ctx.argsize = 0;
  ctx.spillflags = 0;
  ctx.fnstartline = 0;
  ctx.reachable = true;
  ctx.fncode.clear();
}

// The records of a function body that the frame handles; the statements' code is chosen by
// the template table.
void bodyrecord(CgContext& ctx, InRecord& r) {
  switch (r.code) {
    case ir::kRFrame:
      ctx.framedepth = std::min<std::int32_t>(ctx.framedepth, static_cast<std::int32_t>(r.fields[0].number));
      break;
    case ir::kRCaseLabel:
    case ir::kRLabel:
      if (r.fields[1].number & ~ir::kLoopMark) ctx.line = static_cast<long>(r.fields[1].number & ~ir::kLoopMark);
      // Tables and jumps name the label, so it is defined even while no code is chosen.
      ctx.fncode += "L" + labelname(static_cast<std::uint16_t>(r.fields[0].number)).substr(1) + ":\n";
      ctx.reachable = true;
      break;
    case ir::kRJumpGe: case ir::kRJumpGt: case ir::kRJumpEq: case ir::kRJumpLt: case ir::kRJumpLe: case ir::kRJumpNe:
      readexpr(ctx, r.fields[1].tree);
      readexpr(ctx, r.fields[2].tree);
      break;
    case ir::kRJump: case ir::kRReturn: case ir::kRSwitch2: case ir::kRSwitch1: case ir::kRSwitch4:
      ctx.reachable = false;
      break;
    case ir::kRFreeSlots:
      ctx.spillflags = static_cast<std::uint8_t>(r.fields[0].number ^ kSpillXor);
      break;
    case ir::kRStatement:
      readexpr(ctx, r.fields[0].tree);
      break;
    case ir::kRRange:
      ctx.fnstartline = static_cast<std::uint16_t>(r.fields[0].number);
      break;
    case kPreparedSwitch:
      while (peekrecord(ctx).code == ir::kRDense || peekrecord(ctx).code == ir::kRCases) takerecord(ctx);
      break;
    case ir::kRAsm:
      // #asm text inside a function: copied as it stands; the optimizer keeps it unless -a.
      ctx.fncode += r.fields[0].text;
      if (continuesline(ctx, r)) break;
      ctx.fncode += '\n';
      if (!ctx.opt.no && !ctx.opt.a) ctx.fncode += "VL:\n";
      break;
    case ir::kRParamSize:
      ctx.argsize = static_cast<std::int32_t>(r.fields[0].number);
      break;
    case ir::kRFirstParam:
      gettype(ctx, r.fields[0].type);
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
InRecord readbody(CgContext& ctx) {
  for (;;) {
    InRecord r = readrecords(ctx, true);
    if (r.code == ir::kRFunction || r.code == ir::kREndFunction || r.code == 0) return r;
    bodyrecord(ctx, r);
  }
}

void writefunction(CgContext& ctx) {
  if (ctx.opt.sf) ctx.current = -1;
  selsection(ctx, kSecText);
  emit(ctx, "%p:;", {ctx.fn.text});
  if (!ctx.opt.no) emit(ctx, "%p:;", {"FL"});
  emitraw(ctx, ctx.fncode);
  if (ctx.debug && !ctx.opt.dl) emit(ctx, "%F\"%p:%u-%u\";", {ctx.sourcefileverb, ctx.fnstartline, ctx.fnstartline});
  if (!ctx.opt.no) emit(ctx, "%p:;", {"FL"});
}

void functionloop(CgContext& ctx) {
  InRecord r = readrecords(ctx, false);
  while (r.code != 0) {
    if (r.code != ir::kRFunction) panic(ctx, "NO FUNC");
    startfunction(ctx, r);
    r = readbody(ctx);
    writefunction(ctx);
    if (r.code == ir::kREndFunction) r = readrecords(ctx, false);
  }
}

}  // namespace

int runpass(CgContext& ctx, std::vector<std::string> words) {
  support::oninterrupt(oninterrupt);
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
