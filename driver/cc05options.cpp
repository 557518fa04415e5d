// The driver's option tables and its run: command line, configuration file, macros, then
// each file in turn.
//
// The tables are constant rows of a descriptor and the field of `Options` it sets; `bind`
// turns them into the option parser's descriptors for one context. The command line is read
// first and the configuration file after it, so the file's string options win and its list
// entries follow those of the command line.
#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>
#include <span>
#include <tuple>
#include <variant>

#include "driver/cc05.h"
#include "support/process.h"
#include "support/runfiles.h"
#include "support/wordfile.h"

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

// The include path's entries that the passes read as lists of further directories: the -i
// entries, then those of the parser's variable (QV and the driver's name from its third
// character, upper-cased: QV05) and of the assembler's (QVLIB), each cut at a trailing
// separator as the passes cut it. No output of the run may replace one.
void learnpathlists(Driver& d) {
  std::vector<std::string> paths;
  for (const auto& entry : d.opt.includes.entries()) paths.push_back(entry.text);
  std::string parservar = "QV";
  for (std::size_t i = 2; i < d.base.size(); ++i)
    parservar += static_cast<char>(std::toupper(static_cast<unsigned char>(d.base[i])));
  for (const char* name : {parservar.c_str(), "QVLIB"})
    for (std::string& path : support::envpathentries(name)) paths.push_back(std::move(path));
  for (const std::string& list : support::pathlistfiles(paths)) d.inputs.read(RunInputs::kRun, "include path list", list);
}

// Two files of one run whose passes would write the same file (an object, a listing or an
// error file, in its folder or by a link), or one whose passes would write over the other
// (cc05 -s a.c a.s): both are refused, named in the message, so that neither result is lost
// and no source is overwritten; so is a file two of whose own outputs are one file (a listing
// that is a link to its object). The run's files meet in support::RunFiles, so that a run of
// many files costs what its files cost one by one; the messages come in the order of the
// files, as a comparison of each pair would give them.
std::vector<bool> collisions(Driver& d, const std::vector<std::string>& names) {
  struct Clash {
    std::size_t first, second;  // the files, in their order
    int kind;                   // 0 two outputs of one file, 1 outputs of both, 2 and 3 one over the other
    std::size_t a, b;           // which outputs
    std::string text;
    bool operator<(const Clash& other) const {
      return std::tie(first, second, kind, a, b) < std::tie(other.first, other.second, other.kind, other.a, other.b);
    }
  };
  std::vector<std::vector<std::string>> made(names.size());
  support::RunFiles files;
  for (std::size_t i = 0; i < names.size(); ++i) {
    made[i] = filesmade(d, filekind(d, names[i]));
    for (std::size_t k = 0; k < made[i].size(); ++k) files.write(i, "output", made[i][k], k);
  }
  for (std::size_t j = 0; j < names.size(); ++j) files.read(j, "source", names[j]);
  std::vector<Clash> clashes;
  for (const auto& [output, other] : files.clashes()) {
    if (other->written) {
      // Outputs in the order of the files, then of each file's outputs: `other` comes first.
      const RunInputs::File& x = *other;
      const RunInputs::File& y = *output;
      const std::string& a = made[x.source][x.item];
      const std::string& b = made[y.source][y.item];
      if (x.source == y.source)
        clashes.push_back({x.source, x.source, 0, x.item, y.item, names[x.source] + " would write " + a + " and " + b + ", which are one file"});
      else
        clashes.push_back({x.source, y.source, 1, x.item, y.item,
                           names[x.source] + " and " + names[y.source] + " would both write " + a +
                               (a == b ? std::string() : " and " + b + ", which are one file")});
    } else if (other->source != output->source) {
      // An output that is another source of the run (its own source is refused with its passes).
      std::size_t j = other->source, w = output->source;
      std::string text = names[w] + " would write over " + names[j];
      if (w < j)
        clashes.push_back({w, j, 2, output->item, 0, text});
      else
        clashes.push_back({j, w, 3, output->item, 0, text});
    }
  }
  std::sort(clashes.begin(), clashes.end());
  std::vector<bool> refused(names.size(), false);
  for (const Clash& clash : clashes) {
    d.err << clash.text << "\n";
    refused[clash.first] = refused[clash.second] = true;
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
  learnpathlists(d);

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
  // What the run printed and could not write is lost: the run has not done what it was asked.
  flushout(d);
  if (d.outerror) {
    d.err << "can't write standard output: " << *d.outerror << "\n";
    if (status == 0) status = 1;
    d.out.clear();  // a stream the caller keeps (standard output in-process) is usable again
    d.outerror.reset();
  }
  d.temps.removeall();
  catchinterrupt(nullptr);
  return status;
}

}  // namespace cc05
