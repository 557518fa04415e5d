// The diagnostic line and the panic of cg05, and its message texts.
//
// Every diagnostic is one "#error" line naming the program, the source file and line of the
// last records read, and the function being generated; it goes to the +e file when one is
// named, else to the error stream, and makes the exit status 1. A panic is a diagnostic that
// ends the run: the output is dropped, and with it an old -o file.
#include <cstdio>
#include <iterator>
#include <string>

#include "codegen/context.h"
#include "codegen/messages.h"
#include "support/options.h"
#include "support/process.h"

namespace cg05 {

namespace {

constexpr std::string_view kMessages[] = {
    "bad intermediate file ",               // badfile
    "bad flags for MC68HC05 target ",       // badflags
    "incompatible parser version ",         // badversion
    "bad parser configuration ",            // badconfig
    "bad @interrupt usage:",                // badinterrupt
    "unknown space: ",                      // unknownspace
    "!redefined space: ",                   // redefinedspace
    "!unknown space modifier",              // unknownmodifier
    "section name too long: ",              // sectiontoolong
    "section type conflict: ",              // sectionconflict
    "invalid indirect call",                // badindirect
    "cannot call @interrupt function",      // callinterrupt
    "bad builtin",                          // badbuiltin
    "too many builtin arguments",           // manybuiltinargs
    "bad builtin argument",                 // badbuiltinarg
    "PANIC! ",                              // panic
    "floating constant out of range: ",     // realrange
    "indirect recursion: ",                 // indirectrecursion
    "input written by a parse that failed", // failedparse
    "expression too complex",               // toocomplex
};
static_assert(std::size(kMessages) == static_cast<std::size_t>(CgMsg::toocomplex) + 1);

constexpr std::string_view kLines[] = {
    "missing input file\n",                         // missinginput
    "can't open input file %s\n",                   // cantopen
    "can't create output file %s\n",                // cantcreate
    "can't create error file %s\n",                 // cantcreateerr
    "can't create error file %s: it is the output file\n",  // erroutput
    "output file %s would overwrite the input\n",   // overwrites
    "errors reported in %s\n",                      // errorsreported
    "can't write %s\n",                             // cantwrite
};
static_assert(std::size(kLines) == static_cast<std::size_t>(CgLine::cantwrite) + 1);

// The function's name text as the diagnostic shows it: without its leading '<', or without
// both of its first characters when the second is '<' (a label and a name).
std::string_view shownfunction(std::string_view text) {
  if (text.size() >= 2 && text[1] == '<') return text.substr(2);
  if (!text.empty() && text[0] == '<') return text.substr(1);
  return text;
}

}  // namespace

std::string_view msgtext(CgMsg message) { return kMessages[static_cast<int>(message)]; }
std::string_view linetext(CgLine line) { return kLines[static_cast<int>(line)]; }

void reporterr(CgContext& ctx, CgMsg message, std::string_view argument) {
  std::string_view fn = shownfunction(ctx.function);
  std::string line = "#error " + support::progname() + ctx.sourcefile + ":" + std::to_string(ctx.line) + "\t" +
                     std::string(fn) + (fn.empty() ? "" : "() ") + std::string(msgtext(message)) +
                     std::string(argument) + "\n";
  if (ctx.errfile.isopen())
    ctx.errfile.write(line);
  else
    ctx.err << line << std::flush;
  ctx.errors = true;
}

void fatal(CgContext& ctx, CgMsg message, std::string_view argument) {
  reporterr(ctx, message, argument);
  closeerrfile(ctx);
  ctx.outfile.abandon();
  support::stop(1);
}

void panic(CgContext& ctx, std::string_view tag) { fatal(ctx, CgMsg::panic, tag); }

void closeerrfile(CgContext& ctx) {
  if (!ctx.errfile.isopen()) return;
  if (!ctx.errors) {
    // No error: no error file, not even an old one.
    ctx.errfile.abandon();
    return;
  }
  if (!ctx.errfile.commit()) {
    // The messages it could not hold are shown where they can be read, and no old file of its
    // name stays to pass for this run's.
    ctx.err << ctx.errfile.messages() << formatline(CgLine::cantwrite, *ctx.opt.e + ": " + ctx.errfile.reason()) << std::flush;
    ctx.errfile.abandon();
    return;
  }
  ctx.err << formatline(CgLine::errorsreported, *ctx.opt.e) << std::flush;
}

std::string formatline(CgLine line, std::string_view argument) {
  std::string text(linetext(line));
  if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace cg05
