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
#include "support/runfiles.h"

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

namespace {

// The outputs of every source of the run, in the order they are written, each given to
// `write` with its source's number and its role: the object, the listing and the verilog file
// of each source, and the run's one error file with the first source. An output that is a
// device is written through, never replaced: it meets no file.
template <class Write>
void eachoutput(AsmContext& ctx, Write write) {
  for (std::size_t i = 0; i < ctx.sources.size(); ++i) {
    outputnames(ctx, ctx.sources[i]);
    std::vector<NamedFile> outputs;
    if (!ctx.opt.md) {
      outputs.push_back({"object", ctx.objname});
      if (ctx.opt.l) outputs.push_back({"listing", ctx.listname});
      if (ctx.opt.verilog) outputs.push_back({"verilog file", *ctx.opt.verilog});
    }
    if (ctx.opt.errfile && i == 0) outputs.push_back({"error file", *ctx.opt.errfile});
    for (const NamedFile& output : outputs)
      if (regularorabsent(output.path)) write(i, output);
  }
}

}  // namespace

bool checkoutputs(AsmContext& ctx, const std::vector<std::vector<std::string>>& reads) {
  using support::RunFiles;
  RunFiles& files = ctx.runfiles;
  files = RunFiles();
  for (std::size_t i = 0; i < ctx.sources.size(); ++i) files.read(i, "source", ctx.sources[i]);
  if (ctx.opt.header) files.read(RunFiles::kRun, "header", *ctx.opt.header);
  for (const std::string& list : ctx.pathlists) files.read(RunFiles::kRun, "include path list", list);
  for (std::size_t i = 0; i < reads.size(); ++i)
    for (const std::string& name : reads[i]) files.read(i, "input", name);
  eachoutput(ctx, [&](std::size_t i, const NamedFile& output) { files.write(i, output.role, output.path); });
  std::vector<RunFiles::Clash> clashes = files.clashes();
  if (clashes.empty()) return true;
  // The first clash, in the order the outputs would be written, is refused.
  const RunFiles::File& output = *clashes.front().output;
  const RunFiles::File& other = *clashes.front().other;
  const std::string& source = ctx.sources[output.source];
  // A file of another source is named with that source, unless it is the source itself.
  if (other.source != output.source && other.source != RunFiles::kRun && std::string_view(other.role) != "source") {
    fileerror(ctx, source, asmmsg(AsmText::wouldoverwriteof, {output.role, output.path, other.role, other.path, ctx.sources[other.source]}));
    return false;
  }
  return refuse(ctx, source, {output.role, output.path}, {other.role, other.path});
}

bool readsoutput(AsmContext& ctx) {
  if (!ctx.checkownreads) return false;
  std::vector<std::string> names;
  for (const SourceFile& file : ctx.files) names.push_back(file.name);
  names.insert(names.end(), ctx.csources.begin(), ctx.csources.end());
  for (const std::string& name : names)
    for (const support::RunFiles::File* file : ctx.runfiles.withkey(support::pathkey(name)))
      if (file->written && file->source != support::RunFiles::kRun && file->source > ctx.sourceindex) {
        fileerror(ctx, ctx.sources[file->source],
                  asmmsg(AsmText::wouldoverwriteof, {file->role, file->path, "input", name, ctx.source}));
        return true;
      }
  return false;
}

std::vector<bool> readsoldoutput(AsmContext& ctx) {
  // Which sources have an output that is a file already.
  std::vector<bool> existing(ctx.sources.size(), false);
  eachoutput(ctx, [&](std::size_t i, const NamedFile& output) {
    if (support::pathkind(output.path) == support::PathKind::file) existing[i] = true;
  });
  std::size_t count = static_cast<std::size_t>(std::count(existing.begin(), existing.end(), true));
  std::vector<bool> scan(ctx.sources.size(), false);
  for (std::size_t i = 0; i < scan.size(); ++i) scan[i] = count > (existing[i] ? 1u : 0u);
  return scan;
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
