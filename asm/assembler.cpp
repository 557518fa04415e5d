// ca05's command line and the driving of each source through its passes.
//
// The option table is one constant array of descriptors paired with the option fields they
// set. `runca05` parses the command line, applies the implications between options, builds
// the include path, enters directives, mnemonics and -d symbols, and assembles each source:
// a first pass that defines symbols and sizes, the numbering of sections and symbols, the
// layout predicted from the first pass (layout.cpp), passes repeated while labels move
// (bounded), a listing pass, and the object file.
#include "asm/ca05.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include "asm/context.h"
#include "asm/messages.h"
#include "asm/outputs.h"
#include "support/options.h"
#include "support/outputfile.h"
#include "support/process.h"
#include "support/wordfile.h"

namespace ca05 {

namespace {

constexpr int kMaxPasses = 60;
constexpr const char* kVersion = "V4.6.9";

using OptionRow = support::OptionRow<AsmOptions>;

const OptionRow kOptions[] = {
    {"a   absolute assembler", &AsmOptions::a},
    {"b   do not optimize branches", &AsmOptions::b},
    {"c   output cross reference", &AsmOptions::c},
    {"d*> define symbol=value", &AsmOptions::defines},
    {"+e*  error file name", &AsmOptions::errfile},
    {"ff  use formfeed in listing", &AsmOptions::ff},
    {"ft  force title in listing", &AsmOptions::ft},
    {"f#  fill byte value", &AsmOptions::fill},
    {"<ge  gnu style error messages", &AsmOptions::ge},
    {"h*  include header", &AsmOptions::header},
    {"i*> include path", &AsmOptions::includes},
    {"l   output a listing", &AsmOptions::l},
    {"+l*  listing file name", &AsmOptions::listname},
    {"md  make dependencies", &AsmOptions::md},
    {"mi  accept label syntax", &AsmOptions::mi},
    {"m   accept old syntax", &AsmOptions::m},
    {"o*  output file name", &AsmOptions::output},
    {"pe  all equates public", &AsmOptions::pe},
    {"pl  keep local symbols", &AsmOptions::pl},
    {"p   all symbols public", &AsmOptions::p},
    {"si  suppress .info. section", &AsmOptions::si},
    {"t   list cycles", &AsmOptions::t},
    {"u   undefined in listing", &AsmOptions::u},
    {"v   verbose", &AsmOptions::v},
    {"<+v*  verilog file name", &AsmOptions::verilog},
    {"xp  no path in debug info", &AsmOptions::xp},
    {"xx  include full debug info", &AsmOptions::xx},
    {"x   include line debug info", &AsmOptions::x},
};

constexpr support::ToolInfo kTool = {"68HC05 Macro-Assembler", "files", kVersion, "27 Apr 2010"};

void parsecommandline(AsmContext& ctx, std::vector<std::string>& words, std::vector<std::string>* unmatched = nullptr) {
  support::parseopts(words, kTool, support::bindoptions<AsmOptions>(kOptions, ctx.opt), unmatched);
}

void implications(AsmOptions& o) {
  if (o.xx) o.x = 1;
  if (o.x) o.p = 0;
  if (o.mi) o.m = 1;
  if (o.md) o.l = 0;
  if (o.c || o.listname || o.u) o.l = 1;
  if (o.verilog) {
    o.l = 1;
    o.a = 1;
  }
}

bool qvsource(const std::string& name) {
  std::size_t dot = support::extensiondot(name);
  if (dot == std::string::npos) return false;
  return name.size() >= dot + 3 && (name[dot + 1] == 'q' || name[dot + 1] == 'Q') && (name[dot + 2] == 'v' || name[dot + 2] == 'V');
}

// Runs one pass; returns whether another is needed.
bool runpass(AsmContext& ctx) {
  ++ctx.passno;
  ctx.changed = false;
  if (ctx.passno == 1) {
    ctx.layout = LayoutRecord{};
    ctx.layout.recording = !ctx.opt.b;
  }
  ctx.clist = ctx.dlist = ctx.mlist = false;
  ctx.liston = true;
  ctx.lastlabel = nullptr;
  ctx.scope = 0;
  ctx.invocation = 0;
  ctx.insnsite = 0;
  ctx.basedefault = 10;
  ctx.plen = 66;
  ctx.sfilename.clear();
  if (!ctx.titles.empty() || !ctx.subtitles.empty()) {
    ctx.prevtitles = std::move(ctx.titles);
    ctx.prevsubtitles = std::move(ctx.subtitles);
  }
  ctx.titles.clear();
  ctx.subtitles.clear();
  startsections(ctx);
  resetinput(ctx);
  emitinfo(ctx, "> " + ctx.objname + ": " + ctx.date + "\n");

  if (!opensource(ctx, ctx.source, false)) {
    if (ctx.passno > 1 || ctx.opt.md) {
      std::string prefix = ctx.opt.ge ? strprintf("%s:1 ", ctx.source.c_str())
                                      : strprintf("#error %s %s:0 ", support::progname().c_str(), ctx.source.c_str());
      writeerror(ctx, prefix + asmmsg(AsmMsg::cantopen, ctx.source) + "\n");
      ++ctx.errors;
      ctx.heldlisting = false;
    }
    return false;
  }
  SourceFile* main = ctx.inputs.back().record;
  if (ctx.passno == 1) {
    // The first pass records about an item and an instruction size per line: room for as many
    // as the main source has lines, taken at once, spares the copies of records that grow one
    // by one (and pages never written take no memory). Macros make more instructions than
    // lines: twice the lines leaves room for them.
    std::string_view text = ctx.inputs.back().text->view();
    // The tables take about one and a half times the source's size, or more: that much is taken
    // from the system at once, where a page faulted in on its own costs several times as much.
    if (ctx.prepareheap) support::prepareheap(std::min<std::size_t>(text.size() + text.size() / 2, 24 << 20));
    std::size_t lines = 0;
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + text.size() - p))); ++p) ++lines;
    if (ctx.layout.recording) ctx.layout.items.reserve(lines);
    ctx.sitesizes.reserve(2 * lines);
    ctx.siteaddrs.reserve(2 * lines);
  }
  bool listnow = ctx.passno > 1 && ctx.opt.l && (!ctx.heldlisting || ctx.listingpass);
  if (listnow) openlisting(ctx);
  else ctx.listing = false;
  if (ctx.opt.header && !opensource(ctx, *ctx.opt.header, false) && ctx.passno == 1) {
    fileerror(ctx, *ctx.opt.header, asmmsg(AsmMsg::cantopen, *ctx.opt.header) + "\n");
    ++ctx.errors;
  }
  startdebug(ctx);

  while (nextline(ctx)) parseline(ctx);
  if (ctx.layout.recording) {
    layoutcheck(ctx);
    ctx.layout.recording = false;
  }

  ctx.sourcelines = main->line;
  if (ctx.capture != Capture::none) {
    ctx.capture = Capture::none;
    ctx.capturebody.reset();
  }
  if (xon(ctx)) enddebug(ctx);
  if (ctx.passno > 1) endsections(ctx);
  closeconds(ctx);
  if (!ctx.debugrebuild && ctx.debugpos < ctx.debug.size()) {
    ctx.debug.resize(ctx.debugpos);
    ctx.debugdiffers = true;
  }
  if (ctx.debugdiffers && ctx.passno > 1 && !ctx.listingpass) ctx.changed = true;
  ctx.prevsourcelines = ctx.sourcelines;
  // A pass given up (line limit, error bound) is not repeated: its messages stand.
  bool again = ctx.passno > 1 && ctx.changed && !ctx.runaway;
  flushpass(ctx, again);
  return again;
}

void infooptions(AsmContext& ctx) {
  std::string text = support::progname() + " " + kVersion + ":";
  const AsmOptions& o = ctx.opt;
  if (o.a) text += " -a";
  if (o.b) text += " -b";
  if (o.header) text += " -h " + *o.header;
  for (const auto& d : o.defines.entries()) text += " -d " + d.text;
  if (o.pl) text += " -pl";
  if (o.xp) text += " -xp";
  if (o.xx) text += " -xx";
  else if (o.x) text += " -x";
  emitinfo(ctx, text + "\n");
}

// The first pass made more sections than an object holds: run it again with only every g-th
// `new` honoured, g the smallest from 2 on that leaves room for the sections.
void regroup(AsmContext& ctx) {
  int fixed = static_cast<int>(ctx.sections.size()) - ctx.newmade;
  int room = 255 - fixed;
  if (room > 0 && ctx.newseen > 0) {
    int g = 2;
    while (ctx.newseen / g >= room) ++g;
    resetsyms(ctx);
    ctx.files.clear();
    ctx.debug.clear();
    ctx.sitesizes.clear();
    ctx.siteaddrs.clear();
    ctx.reported.clear();
    ctx.errors = 0;
    ctx.passno = 0;
    initsections(ctx);
    ctx.newstride = g;
    runpass(ctx);
  }
  if (ctx.sections.size() > 255) {
    writeerror(ctx, strprintf("#error %s %s:%ld\t%s\n", support::progname().c_str(), ctx.source.c_str(), ctx.sourcelines,
                              asmmsg(AsmMsg::toomanysections).c_str()));
    ++ctx.errors;
    ctx.runaway = true;  // nothing more can be done with this source
  }
}

// What one source's assembly learns, cleared before the next source begins.
void beginsource(AsmContext& ctx) {
  ctx.files.clear();
  ctx.csources.clear();
  ctx.filecache.clear();
  initsections(ctx);
  ctx.passno = 0;
  ctx.errors = 0;
  ctx.reported.clear();
  ctx.debug.clear();
  ctx.debugdiffers = false;
  ctx.sitesizes.clear();
  ctx.siteaddrs.clear();
  ctx.prevsourcelines = 0;
  ctx.titles.clear();
  ctx.subtitles.clear();
  ctx.prevtitles.clear();
  ctx.prevsubtitles.clear();
  ctx.listingpass = false;
  ctx.runaway = false;
  ctx.newstride = 1;
}

void assemblefile(AsmContext& ctx, std::size_t index) {
  const std::string& source = ctx.sources[index];
  ctx.source = source;
  ctx.sourceindex = index;
  outputnames(ctx, source);
  ctx.date = ctx.fixeddate.empty() ? datestamp() : ctx.fixeddate;
  if (ctx.opt.md) {
    std::fputs((ctx.objname + ":").c_str(), stdout);
    ctx.mdcolumn = static_cast<int>(ctx.objname.size()) + 1;
  }
  beginsource(ctx);
  // Sources written by the compiler (.qv...) carry their own debug directives: -x stays off
  // from there on, as it does after a debug directive in a hand-written source.
  if (ctx.opt.x && qvsource(source)) ctx.xoff = true;
  ctx.xactive = ctx.opt.x && !ctx.xoff;
  ctx.heldlisting = ctx.opt.l && !ctx.opt.b;

  runpass(ctx);
  if (!ctx.opt.md && !ctx.runaway && ctx.sections.size() > 255) regroup(ctx);
  if (ctx.opt.md || ctx.runaway) {
    if (ctx.opt.md) std::fputs("\n", stdout);
    closelisting(ctx);
    endsource(ctx);
    return;
  }
  finishsyms(ctx);
  if (!ctx.opt.b && ctx.errors == 0 && ctx.predict) {
    // The prediction is the assembly's peak of memory and looks up no name.
    ctx.symbols.releaseindex();
    predictlayout(ctx);
    ctx.symbols.rebuildindex();
  }
  bool again = true;
  while (again) {
    again = runpass(ctx) && !ctx.runaway;
    if (again && ctx.passno >= kMaxPasses) {
      fileerror(ctx, source, asmmsg(AsmText::doesnotsettle));
      ++ctx.errors;
      break;
    }
  }
  if (ctx.heldlisting && ctx.opt.l && !ctx.runaway) {
    ctx.listingpass = true;
    runpass(ctx);
    ctx.listingpass = false;
  }
  if (readsoutput(ctx)) {
    ctx.list.discard();
    ctx.verilog.discard();
    ctx.listing = false;
    ctx.refused = true;
    return;
  }
  if (ctx.errors == 0) {
    infooptions(ctx);
    writeobject(ctx);
  }
  closelisting(ctx);
  endsource(ctx);
}

// The tables and the -d symbols of a run; false, with the message, after a bad definition.
bool prepare(AsmContext& ctx) {
  initdirectives(ctx);
  initcpu(ctx);
  initsymbols(ctx);
  ctx.passno = 0;
  for (const auto& d : ctx.opt.defines.entries()) {
    if (!definepredefined(ctx, d.text)) {
      // A bad value latched its reason (a number that does not fit, a zero divide, ...).
      std::string reason = ctx.lineerror ? ": " + ctx.lineerrortext : "";
      std::fputs((support::progname() + ": bad definition " + d.text + reason + "\n").c_str(), stderr);
      return false;
    }
  }
  ctx.linefile = nullptr;
  ctx.xactive = ctx.opt.x != 0;
  return true;
}

// The files that the sources of `ctx` marked in `which` read, found by the first pass of each
// run in a context of its own that writes nothing and says nothing: its included files and its
// header, and with a listing the C sources its `.source` lines name.
std::vector<std::vector<std::string>> scanreads(const AsmContext& ctx, const std::vector<bool>& which) {
  AsmContext scan;
  scan.opt = ctx.opt;
  scan.opt.md = 0;
  scan.quiet = true;
  scan.includepath = ctx.includepath;
  scan.fixeddate = ctx.fixeddate;
  scan.memfiles = ctx.memfiles;
  scan.diskfiles = ctx.diskfiles;
  scan.maxlines = ctx.maxlines;
  std::vector<std::vector<std::string>> reads(ctx.sources.size());
  if (!prepare(scan)) return reads;
  bool first = true;
  for (std::size_t i = 0; i < ctx.sources.size(); ++i) {
    if (!which[i]) continue;
    if (!first) resetsyms(scan);
    first = false;
    scan.source = ctx.sources[i];
    outputnames(scan, scan.source);
    beginsource(scan);
    runpass(scan);
    std::vector<std::string>& names = reads[i];
    for (const SourceFile& file : scan.files) names.push_back(file.name);
    names.insert(names.end(), scan.csources.begin(), scan.csources.end());
  }
  return reads;
}

// Several sources: what each source reads is checked against the outputs of the others before
// any is written. A source's reads can be another's output only where that output is a file
// already: those sources' reads are learnt by a first pass more. A source's assembly checks its
// reads again before it writes (`readsoutput`), for what only a later pass includes.
bool checkreads(AsmContext& ctx) {
  if (ctx.sources.size() < 2) return true;
  ctx.checkownreads = true;
  std::vector<bool> scan = readsoldoutput(ctx);
  if (std::find(scan.begin(), scan.end(), true) == scan.end()) return true;
  return checkoutputs(ctx, scanreads(ctx, scan));
}

int run(AsmContext& ctx, std::vector<std::string> words) {
  support::removeoninterrupt();
  std::vector<std::string> program(words.begin(), words.begin() + 1);
  std::vector<std::string> unmatched;
  parsecommandline(ctx, words, &unmatched);
  ctx.sources = words;
  // A pattern that matches no file is named; the files that other words name are assembled.
  for (const auto& pattern : unmatched) std::fputs((support::progname() + ": no file matches " + pattern + "\n").c_str(), stderr);
  if (ctx.sources.empty() && !unmatched.empty()) return 1;
  // Options without a file: the usage, as for no words at all.
  if (ctx.sources.empty()) parsecommandline(ctx, program);
  // A file name that holds for one source only: given with several, their outputs would be one
  // file, each replacing the one before.
  if ((ctx.opt.output || ctx.opt.listname || ctx.opt.verilog) && ctx.sources.size() > 1) {
    AsmText text = ctx.opt.output ? AsmText::onesourcewitho : ctx.opt.listname ? AsmText::onesourcewithl : AsmText::onesourcewithv;
    fileerror(ctx, ctx.sources.front(), asmmsg(text));
    return 1;
  }
  implications(ctx.opt);
  // The include path: -i, then QVLIB; its files, lists of further directories, are inputs that
  // no output may replace.
  support::CountdownTable paths(128);
  for (const auto& dir : ctx.opt.includes.entries()) {
    if (paths.full()) support::growtable(paths);
    paths.insert(dir);
  }
  support::envpaths(paths, "QVLIB");
  ctx.pathlists = support::pathlistfiles(paths);
  if (!checkoutputs(ctx) || !openerrfile(ctx)) return 1;
  for (const auto& dir : support::expandpaths(paths).entries()) ctx.includepath.push_back(dir.text);
  if (!prepare(ctx)) {
    closeerrfile(ctx);
    return 1;
  }
  // Several sources: what each reads is known, and checked against every output of the run,
  // before the first output is written.
  if (!checkreads(ctx)) {
    ctx.errfile.discard();
    return 1;
  }
  for (std::size_t i = 0; i < ctx.sources.size(); ++i) {
    if (ctx.opt.v && !ctx.opt.md) std::fputs((ctx.sources[i] + ":\n").c_str(), stderr);
    assemblefile(ctx, i);
    if (ctx.refused) break;
    if (i + 1 < ctx.sources.size()) resetsyms(ctx);
  }
  if (!flushstdout(ctx)) ++ctx.totalerrors;
  if (ctx.refused) {
    // Nothing of the run is written: what the error file was given goes to the error stream.
    if (ctx.errfile.isopen()) droperrfile(ctx);
    std::fflush(stderr);
    return 1;
  }
  closeerrfile(ctx);
  std::fflush(stderr);
  return ctx.totalerrors || !unmatched.empty() ? 1 : 0;
}

}  // namespace

AsmContext::~AsmContext() {
  // A run that stopped keeps the messages it wrote; its other outputs go (their destructors).
  if (errfile.isopen() && errfileused) errfile.commit();
  if (cfile) std::fclose(cfile);
}

int runca05(const std::vector<std::string>& args, const RunEnvironment& env) {
  return support::runguarded([&]() {
    AsmContext ctx;
    ctx.fixeddate = env.date;
    ctx.memfiles = env.files;
    ctx.diskfiles = env.diskfiles;
    ctx.maxlines = env.maxlines;
    ctx.predict = env.predict;
    ctx.prepareheap = env.prepareheap;
    int status = run(ctx, args);
    reportreads(ctx);
    if (env.passes) *env.passes = ctx.passno;
    return status;
  });
}

}  // namespace ca05
