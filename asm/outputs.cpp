// The files ca05 writes: names, the collision check, the removal of an old object.
#include "asm/outputs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "asm/context.h"
#include "asm/messages.h"
#include "support/options.h"
#include "support/outputfile.h"
#include "support/process.h"
#include "support/readlist.h"

namespace ca05 {

namespace {

struct NamedFile {
  const char* role;
  std::string path;
};

// An existing output that is not a regular file (a device such as /dev/null) is written
// through, never replaced: it cannot collide with anything.
bool regularorabsent(const std::string& path) {
  support::PathKind kind = support::pathkind(path);
  return kind == support::PathKind::file || kind == support::PathKind::missing;
}

// The file this source read that `path` reaches, if any: a file of its first pass or a C
// source of its listing.
const std::string* readinput(const AsmContext& ctx, const std::string& path) {
  for (const SourceFile& file : ctx.files)
    if (support::samefile(path, file.name)) return &file.name;
  for (const std::string& file : ctx.csources)
    if (support::samefile(path, file)) return &file;
  return nullptr;
}

bool refuse(AsmContext& ctx, const std::string& source, const NamedFile& output, const NamedFile& other) {
  fileerror(ctx, source, asmmsg(AsmText::wouldoverwrite, {output.role, output.path, other.role, other.path}));
  return false;
}

}  // namespace

namespace {

std::string objectname(const AsmContext& ctx, const std::string& source) {
  return ctx.opt.output ? *ctx.opt.output : support::withextension(source, ".o");
}

std::string listingname(const AsmContext& ctx, const std::string& object) {
  return ctx.opt.listname ? *ctx.opt.listname : support::withextension(object, ".ls");
}

}  // namespace

void outputnames(AsmContext& ctx, const std::string& source) {
  ctx.objname = objectname(ctx, source);
  ctx.listname = listingname(ctx, ctx.objname);
}

bool checkoutputs(AsmContext& ctx) {
  std::vector<NamedFile> inputs;
  for (const std::string& source : ctx.sources) inputs.push_back({"source", source});
  if (ctx.opt.header) inputs.push_back({"header", *ctx.opt.header});
  for (const std::string& list : ctx.pathlists) inputs.push_back({"include path list", list});
  for (const std::string& source : ctx.sources) {
    outputnames(ctx, source);
    std::vector<NamedFile> outputs;
    if (!ctx.opt.md) {
      outputs.push_back({"object", ctx.objname});
      if (ctx.opt.l) outputs.push_back({"listing", ctx.listname});
      if (ctx.opt.verilog) outputs.push_back({"verilog file", *ctx.opt.verilog});
    }
    if (ctx.opt.errfile) outputs.push_back({"error file", *ctx.opt.errfile});
    std::erase_if(outputs, [](const NamedFile& f) { return !regularorabsent(f.path); });
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      for (const NamedFile& input : inputs)
        if (support::samefile(outputs[i].path, input.path)) return refuse(ctx, source, outputs[i], input);
      for (std::size_t j = 0; j < i; ++j)
        if (support::samepath(outputs[i].path, outputs[j].path)) return refuse(ctx, source, outputs[i], outputs[j]);
    }
  }
  return true;
}

bool overwritesinput(AsmContext& ctx, const char* role, const std::string& path) {
  const std::string* input = readinput(ctx, path);
  if (!input) return false;
  refuse(ctx, ctx.source, {role, path}, {"input", *input});
  ++ctx.errors;
  return true;
}

void readingfile(AsmContext& ctx, const std::string& path, bool csource) {
  if (csource) ctx.csources.push_back(path);
  ctx.readnames.push_back(path);
  std::vector<NamedFile> hit;
  if (ctx.errfile.isopen() && ctx.errfile.is(path)) hit.push_back({"error file", *ctx.opt.errfile});
  if (csource) {
    if (!ctx.opt.md && support::samefile(ctx.objname, path)) hit.push_back({"object", ctx.objname});
    if (ctx.list.isopen() && ctx.list.is(path)) hit.push_back({"listing", ctx.listname});
    if (ctx.verilog.isopen() && ctx.verilog.is(path)) hit.push_back({"verilog file", *ctx.opt.verilog});
  }
  if (hit.empty()) return;
  if (ctx.errfile.isopen() && ctx.errfile.is(path)) droperrfile(ctx);
  for (const NamedFile& output : hit) refuse(ctx, ctx.source, output, {"input", path});
  ++ctx.errors;
  if (csource) {
    // The source has failed: none of its outputs is written.
    ctx.list.discard();
    ctx.verilog.discard();
    ctx.listing = false;
    ctx.listfailed = true;
  }
}

void reportreads(const AsmContext& ctx) {
  std::vector<std::string> inputs = ctx.sources, outputs;
  inputs.insert(inputs.end(), ctx.pathlists.begin(), ctx.pathlists.end());
  inputs.insert(inputs.end(), ctx.readnames.begin(), ctx.readnames.end());
  if (ctx.opt.header) inputs.push_back(*ctx.opt.header);
  for (const std::string& source : ctx.sources) {
    std::string object = objectname(ctx, source);
    outputs.push_back(object);
    outputs.push_back(listingname(ctx, object));
  }
  for (const auto& name : {ctx.opt.verilog, ctx.opt.errfile})
    if (name) outputs.push_back(*name);
  support::writereadlist(ctx.readnames, inputs, outputs);
}

bool flushstdout(AsmContext&) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  int error = errno ? errno : EIO;
  std::clearerr(stdout);
  std::fputs(asmmsg(AsmText::cantwritestdout, {support::progname(), std::strerror(error)}).c_str(), stderr);
  return false;
}

void endsource(AsmContext& ctx) {
  if (!ctx.errors) return;
  ++ctx.totalerrors;
  if (!ctx.opt.md && !readinput(ctx, ctx.objname)) support::removeoldoutput(ctx.objname);
}

}  // namespace ca05
