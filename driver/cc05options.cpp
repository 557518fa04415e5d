// The driver's option tables and its run: command line, configuration file, macros, then
// each file in turn.
//
// The tables are constant rows of a descriptor and the field of `Options` it sets; `bind`
// turns them into the option parser's descriptors for one context. The command line is read
// first and the configuration file after it, so the file's string options win and its list
// entries follow those of the command line.
#include <algorithm>
#include <array>
#include <ostream>
#include <span>
#include <variant>

#include "driver/cc05.h"
#include "support/process.h"

namespace cc05 {

namespace {

using OptionRow = support::OptionRow<Options>;

constexpr OptionRow kCommandOptions[] = {
    {"a*>  assembler options", &Options::asmopts},
    {"ce*  path for error files", &Options::errdir},
    {"cl*  path for listing files", &Options::listdir},
    {"co*  path for object files", &Options::objdir},
    {"d*>  define symbol", &Options::defines},
    {"ec   all C files", &Options::allc},
    {"<eg   gnu style error messages", &Options::gnu},
    {"es   all assembler files", &Options::alls},
    {"ex   prefix executables", &Options::prefix},
    {"e    create error file", &Options::errfile},
    {"f*   configuration file", &Options::config},
    {"g*>  code generator options", &Options::genopts},
    {"i*>  path for include", &Options::includes},
    {"l    create listing", &Options::listing},
    {"no   do not use optimizer", &Options::noopt},
    {"o*>  optimizer options", &Options::optopts},
    {"p*>  parser options", &Options::parseropts},
    {"sm   create only dependencies", &Options::deps},
    {"sp   create only preprocessor file", &Options::preproc},
    {"s    create only assembler file", &Options::asmonly},
    {"t*   path for temporary files", &Options::tempdir},
    {"v    verbose", &Options::verbose},
    {"x    do not execute", &Options::noexec},
    {"<wa## parent", &Options::window},
    {"<wb## message", &Options::message},
    {"+*>   select compiler option", &Options::selections},
};

constexpr OptionRow kConfigOptions[] = {
    {"a*>  assembler options", &Options::asmopts},
    {"ce*  path for error files", &Options::errdir},
    {"cl*  path for listings", &Options::listdir},
    {"co*  path for objects", &Options::objdir},
    {"d*>  define symbol", &Options::defines},
    {"<eg   gnu style error messages", &Options::gnu},
    {"ex   prefix executables", &Options::prefix},
    {"e    create error file", &Options::errfile},
    {"g*>  code generator options", &Options::genopts},
    {"i*>  path for include", &Options::includes},
    {"l    create listing", &Options::listing},
    {"m*>  macro definition", &Options::macrodefs},
    {"no   do not use optimizer", &Options::noopt},
    {"o*>  optimizer options", &Options::optopts},
    {"p*>  parser options", &Options::parseropts},
    {"t*   path for temporary files", &Options::tempdir},
    {"+*>   select compiler option", &Options::selections},
};

constexpr support::ToolInfo kCommandTool{"68HC05 C Cross Compiler", "files", kVersion, kDate};

// File names are written into pass command lines between double quotes; a name holding one
// could end the quoted argument and add arguments of its own.
bool holdsquote(const std::string& name) { return name.find('"') != std::string::npos; }

// Refuses option paths that would break the pass command lines.
void checkpaths(Driver& d) {
  bool bad = false;
  auto check = [&](const std::string& path) {
    if (!holdsquote(path)) return;
    d.err << "bad file name " << path << ": '\"' not allowed\n";
    bad = true;
  };
  for (const auto* dirs : {&d.opt.errdir, &d.opt.listdir, &d.opt.objdir, &d.opt.tempdir})
    if (*dirs) check(**dirs);
  for (const auto& entry : d.opt.includes.entries()) check(entry.text);
  if (bad) support::stop(1);
}

// Two files of one run whose passes would write the same file (an object, a listing or an
// error file, in its folder or by a link), or one whose passes would write over the other
// (cc05 -s a.c a.s): both are refused, named in the message, so that neither result is lost
// and no source is overwritten.
std::vector<bool> collisions(Driver& d, const std::vector<std::string>& names) {
  std::vector<bool> refused(names.size(), false);
  std::vector<std::vector<std::string>> made;
  for (const auto& name : names) made.push_back(filesmade(d, filekind(d, name)));
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      auto refuse = [&](const std::string& text) {
        d.err << text << "\n";
        refused[i] = refused[j] = true;
      };
      for (const auto& a : made[i])
        for (const auto& b : made[j])
          if (support::samepath(a, b)) refuse(names[i] + " and " + names[j] + " would both write " + a);
      for (const auto& a : made[i])
        if (support::samepath(a, names[j])) refuse(names[i] + " would write over " + names[j]);
      for (const auto& b : made[j])
        if (support::samepath(b, names[i])) refuse(names[j] + " would write over " + names[i]);
    }
  return refused;
}

int compile(Driver& d, std::vector<std::string>& args) {
  auto table = commandoptions(d.opt);
  std::vector<std::string> unmatched;
  support::parseopts(args, kCommandTool, table, &unmatched);
  readconfig(d);
  applymacros(d);
  if (d.opt.deps) d.opt.preproc = 1;
  checkpaths(d);

  bool failed = false;
  for (const auto& pattern : unmatched) {
    d.err << "no file matches " << pattern << "\n";
    failed = true;
  }
  std::vector<bool> refused = collisions(d, args);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (!d.opt.deps) (d.opt.noexec ? d.err : d.out) << name << ":\n";
    if (holdsquote(name)) {
      d.err << "bad file name " << name << ": '\"' not allowed\n";
      failed = true;
      continue;
    }
    InputFile file = filekind(d, name);
    if (file.kind == FileKind::unknown) {
      d.err << "unknown file type " << name << "\n";
      failed = true;
      continue;
    }
    if (refused[i]) {
      failed = true;
      continue;
    }
    if (runpasses(d, file)) failed = true;
  }
  return failed ? 1 : 0;
}

}  // namespace

std::vector<support::OptionDesc> commandoptions(Options& options) { return support::bindoptions<Options>(kCommandOptions, options); }
std::vector<support::OptionDesc> configoptions(Options& options) { return support::bindoptions<Options>(kConfigOptions, options); }

Driver::Driver(const std::string& ownpath, std::ostream& o, std::ostream& e) : out(o), err(e) {
  std::size_t sep = support::lastpathsep(ownpath);
  dir = sep == std::string::npos ? std::string() : ownpath.substr(0, sep + 1);
  base = ownpath.substr(dir.size());
  base = base.substr(0, base.find('.'));
}

int runcc05(Driver& d, std::vector<std::string> args) {
  catchinterrupt(&d.temps);
  support::clearprogname();
  int status = support::runguarded([&] { return compile(d, args); });
  d.out.flush();
  d.temps.removeall();
  catchinterrupt(nullptr);
  return status;
}

}  // namespace cc05
