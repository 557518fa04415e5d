// cp05's command line and the run of the pass over one source file.
//
// The option table is one constant array of descriptors paired with the option fields they
// set. `runcp05` parses the command line, opens the error stream and the output, applies the
// implications between options, builds the include path, defines the -d macros, opens the
// source and the -h headers, and then either writes the preprocessed text (-e, -md) or reads
// the token stream and hands it, one external declaration at a time, to the declaration
// parser (unit.cpp). A run that fails, stops or is interrupted leaves no output file.
#include "parser/cp05.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "parser/context.h"
#include "support/options.h"
#include "support/process.h"
#include "support/readlist.h"
#include "support/wordfile.h"

namespace cp05 {

namespace {

constexpr support::ToolInfo kTool = {"68HC05 C Parser", "file", "V4.8.34", "27 Apr 2010"};

using OptionRow = support::OptionRow<CpOptions>;

const OptionRow kOptions[] = {
    {"ad   expand defines in assembly", &CpOptions::ad},
    {"c99  c99 type behaviour", &CpOptions::c99},
    {"cc   do not cast const exp", &CpOptions::cc},
    {"ck   extra type checkings", &CpOptions::ck},
    {"cp   no constant propagation", &CpOptions::cp},
    {"<cr   comment removal for -e", &CpOptions::cr},
    {"csb  check signed bitfields", &CpOptions::csb},
    {"d*>  define symbol=value", &CpOptions::defines},
    {"e    run preprocessor only", &CpOptions::e},
    {"+e*   error file name", &CpOptions::errfile},
    {"<ge   gnu style error messages", &CpOptions::ge},
    {"h*>  include header", &CpOptions::headers},
    {"i*>  include path", &CpOptions::includes},
    {"l    output line information", &CpOptions::l},
    {"md   make dependencies", &CpOptions::md},
    {"m#   model configuration", &CpOptions::m},
    {"nb   no bitfield packing", &CpOptions::nb},
    {"nc   no const replacement", &CpOptions::nc},
    {"ne   no enum optimization", &CpOptions::ne},
    {"np   allow pointer narrowing", &CpOptions::np},
    {"ns   do not share locals", &CpOptions::ns},
    {"o*   output file name", &CpOptions::output},
    {"pb   pack bit variables", &CpOptions::pb},
    {"p    need prototypes", &CpOptions::p},
    {"rb   reverse bitfield order", &CpOptions::rb},
    {"sa   strict ansi conformance", &CpOptions::sa},
    {"u    plain char is unsigned", &CpOptions::u},
    {"w#   enable warnings", &CpOptions::w},
    {"xd   debug info for data", &CpOptions::xd},
    {"xp   no path in debug info", &CpOptions::xp},
    {"xu   no debug info if unused", &CpOptions::xu},
    {"xx   extended debug info", &CpOptions::xx},
    {"x    output debug info", &CpOptions::x},
};

// The failures of opening the outputs go to the standard error stream with the no-position
// prefix for the source.
void openfailure(CpContext& ctx, const std::string& text) {
  std::fflush(stdout);
  std::fputs((diagnofile(ctx, ctx.sourcename, true) + text + "\n").c_str(), stderr);
}

// Why an output cannot be made: it is an input (a link of one, too), or the system's reason.
std::string cantcreate(const support::OutputFile& file, const std::string& name) {
  if (file.failure() == support::OutputFile::Failure::input) return cpmsg(CpMsg::overwritesinput, name);
  std::string text = cpmsg(CpMsg::cantcreate, name);
  return file.reason().empty() ? text : text + ": " + file.reason();
}

// The outputs go through the tools' output file: written beside their names and put in place
// at the end of a run without errors, never over an input (the source, a list of include
// directories, a header) and never one over the other. Every check is made before anything is
// made, so that a run refused here touches no file.
bool openoutputs(CpContext& ctx) {
  CpOptions& o = ctx.opt;
  const bool outputfile = o.output && !o.md;
  if (!outputfile && !o.e) {
    openfailure(ctx, cpmsg(CpMsg::missingoutput));
    return false;
  }
  std::vector<std::string> inputs = {ctx.sourcename};
  inputs.insert(inputs.end(), ctx.pathlists.begin(), ctx.pathlists.end());
  if (o.errfile) {
    std::vector<std::string> errinputs = inputs;
    if (o.output) errinputs.push_back(*o.output);  // under -md the target named, a file all the same
    if (outputfile && support::samepath(*o.output, *o.errfile)) {
      openfailure(ctx, cpmsg(CpMsg::isoutput, *o.errfile));
      return false;
    }
    if (!ctx.errfile.openmessages(*o.errfile, errinputs)) {
      openfailure(ctx, cantcreate(ctx.errfile, *o.errfile));
      return false;
    }
  }
  if (outputfile) {
    if (!ctx.out.open(*o.output, !o.e, inputs)) {
      // Nothing was written to the error file yet: it is dropped, an old one left as it was.
      ctx.errfile.discard();
      openfailure(ctx, cantcreate(ctx.out, *o.output));
      return false;
    }
    return true;
  }
  ctx.out.openstdout();
  if (o.md && o.output) {
    ctx.out.print("%s:", o.output->c_str());
    ctx.mdcolumn = static_cast<int>(o.output->size()) + 1;
  } else if (o.md) {
    ctx.mdcolumn = 1;
  }
  return true;
}

// The output is put in place when the run had no error; a failed run leaves none, neither
// half-written nor old. A write that failed (a full device) fails the run, and an old output
// of that name goes too: it would pass for this run's.
void closeoutput(CpContext& ctx) {
  if (!ctx.out.isopen()) return;
  if (ctx.errors && !ctx.keepfailed) {
    ctx.out.abandon();
    return;
  }
  if (!ctx.out.commit()) {
    std::string name = ctx.opt.output && !ctx.opt.md ? *ctx.opt.output : "standard output";
    if (ctx.out.failure() == support::OutputFile::Failure::input)
      diagtext(ctx, cpmsg(CpMsg::overwritesinput, name));
    else
      diagtext(ctx, cpmsg(CpMsg::cantwrite, name + ": " + ctx.out.reason()));
    ctx.out.abandon();
  }
}

// The files the run read, for the driver that asked for them (support/readlist.h): it checks
// the outputs of the passes after this one against them.
void writereadlist(const CpContext& ctx) {
  std::vector<std::string> names, inputs = ctx.pathlists, outputs;
  for (const auto& read : ctx.files) names.push_back(read.name);
  inputs.push_back(ctx.sourcename);
  inputs.insert(inputs.end(), names.begin(), names.end());
  for (const auto& name : {ctx.opt.output, ctx.opt.errfile})
    if (name) outputs.push_back(*name);
  support::writereadlist(names, inputs, outputs);
}

int closeerrfile(CpContext& ctx) {
  closeoutput(ctx);
  if (ctx.errfile.isopen()) {
    if (!ctx.errors) {
      ctx.errfile.abandon();  // no error, no error file
    } else if (ctx.errfile.commit()) {
      std::fflush(stdout);
      std::fputs((cpmsg(CpMsg::errorsreported, *ctx.opt.errfile) + "\n").c_str(), stderr);
    } else {
      // The messages it could not hold are shown where they can be read, and no old file of
      // its name stays to pass for this run's.
      std::fflush(stdout);
      std::fputs(ctx.errfile.messages().c_str(), stderr);
      std::fputs((support::progname() + ": " + cpmsg(CpMsg::cantwrite, *ctx.opt.errfile + ": " + ctx.errfile.reason()) + "\n").c_str(), stderr);
      ctx.errfile.abandon();
    }
  }
  return ctx.errors ? 1 : 0;
}

}  // namespace

void implications(CpContext& ctx) {
  CpOptions& o = ctx.opt;
  if (o.sa) o.ne = o.nc = 1;
  if (o.ck) {
    o.p = 1;
    ctx.warnlevel = -1;
  } else if (o.w) {
    ctx.warnlevel = o.w & 7;
  }
  if (o.xx || o.xd) o.x = 1;
  if (o.x) o.l = 1;
  if (o.nc) o.cp = 1;
}

namespace {

// The include list: -i directories, then those of the environment variable named after the
// program (cp05 reads QV05); its files, lists of further directories, are inputs of the run.
support::CountdownTable includelist(CpContext& ctx) {
  support::CountdownTable paths = ctx.opt.includes;
  std::string var = "QV";
  const std::string& prog = support::progname();
  for (std::size_t i = 2; i < prog.size(); ++i) var += static_cast<char>(std::toupper(static_cast<unsigned char>(prog[i])));
  support::envpaths(paths, var.c_str());
  ctx.pathlists = support::pathlistfiles(paths);
  return paths;
}

// The include list with the source's own directory last, its lists read.
void buildincludes(CpContext& ctx, support::CountdownTable& paths) {
  if (std::size_t sep = support::lastpathsep(ctx.sourcename); sep != std::string::npos && !paths.full())
    paths.insert({ctx.sourcename.substr(0, sep), 0});
  for (const auto& dir : support::expandpaths(paths).entries()) ctx.includepath.push_back(dir.text);
}

// The parse of the unit: #asm lines are written as they come, everything else is one external
// declaration after another.
void parseunit(CpContext& ctx) {
  putheader(ctx);
  for (;;) {
    Token& t = gettoken(ctx);
    if (t.code == kEnd) break;
    if (t.code == kAsmText) {
      putasmtext(ctx, t);
      t.asmtext.reset();
      continue;
    }
    ungettoken(ctx);
    externaldeclaration(ctx);
  }
  checkendif(ctx);
  endofunit(ctx);
}

int run(CpContext& ctx, std::vector<std::string> words) {
  if (ctx.interrupts) support::removeoninterrupt();
  support::parseopts(words, kTool, support::bindoptions<CpOptions>(kOptions, ctx.opt));
  if (words.empty()) {
    std::fflush(stdout);
    std::fputs((support::progname() + ": " + cpmsg(CpMsg::missinginput) + "\n").c_str(), stderr);
    return 1;
  }
  ctx.sourcename = words.front();
  if (ctx.opt.md) ctx.opt.e = 1;
  support::CountdownTable paths = includelist(ctx);
  if (!openoutputs(ctx)) return 1;
  implications(ctx);
  buildincludes(ctx, paths);
  // The -d list from its lowest filled slot up: the last given first.
  auto defines = ctx.opt.defines.entries();
  for (auto d = defines.rbegin(); d != defines.rend(); ++d) definearg(ctx, d->text);
  auto finish = [&ctx] {
    writereadlist(ctx);
    return closeerrfile(ctx);
  };
  if (!opensource(ctx, ctx.sourcename, false)) return finish();
  // Each header is stacked on the one before, so the first given is read first.
  auto headers = ctx.opt.headers.entries();
  for (auto h = headers.rbegin(); h != headers.rend(); ++h)
    if (!opensource(ctx, h->text, true)) return finish();
  enterspacemodifiers(ctx);
  try {
    if (ctx.opt.e) writepreproc(ctx);
    else parseunit(ctx);
  } catch (const support::Stop& stop) {
    // A pass given up after its message (too many errors, a line it cannot hold, includes
    // nested without end) leaves no output, and its error file as any failed pass does.
    finish();
    return stop.status;
  }
  if (ctx.opt.md) ctx.out.write("\n");
  return finish();
}

}  // namespace

CpContext::CpContext() : linebuf(new char[kLineBuffer]) {}

CpContext::~CpContext() {
  // A pass that stopped leaves no output behind, but keeps the diagnostics it wrote.
  if (out.isopen()) out.abandon();
  if (errfile.isopen()) {
    if (errors) errfile.commit();
    else errfile.abandon();
  }
  while (pool) delete std::exchange(pool, pool->next);
}

int runcp05(const std::vector<std::string>& args, const RunEnvironment& env) {
  return support::runguarded([&]() {
    CpContext ctx;
    ctx.fixedtime = env.time;
    ctx.memfiles = env.files;
    ctx.diskfiles = env.diskfiles;
    ctx.interrupts = env.interrupts;
    ctx.keepfailed = env.keepfailed;
    ctx.skipguarded = env.skipguarded;
    if (env.writeahead) ctx.writeaheadstep = *env.writeahead;
    int status = run(ctx, args);
    if (env.lookupsteps) *env.lookupsteps = ctx.lookupsteps;
    if (env.guardskips) *env.guardskips = ctx.guardskips;
    if (env.writtenahead) *env.writtenahead = ctx.aheadtotal;
    return status;
  });
}

}  // namespace cp05
