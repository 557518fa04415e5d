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
#include <unordered_map>
#include <variant>

#include "driver/cc05.h"
#include "support/process.h"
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
  for (const std::string& list : support::pathlistfiles(paths)) d.inputs.add("include path list", list);
}

// Two files of one run whose passes would write the same file (an object, a listing or an
// error file, in its folder or by a link), or one whose passes would write over the other
// (cc05 -s a.c a.s): both are refused, named in the message, so that neither result is lost
// and no source is overwritten; so is a file two of whose own outputs are one file (a listing
// that is a link to its object). Each name is made a key once (support::pathkey) and the keys
// are met in a table, so that a run of many files costs what its files cost one by one; the
// messages come in the order of the files, as a comparison of each pair would give them.
std::vector<bool> collisions(Driver& d, const std::vector<std::string>& names) {
  struct Made {
    std::size_t file, output;
  };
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
  std::unordered_map<std::string, std::vector<Made>> writers;
  for (std::size_t i = 0; i < names.size(); ++i) {
    made[i] = filesmade(d, filekind(d, names[i]));
    for (std::size_t k = 0; k < made[i].size(); ++k) writers[support::pathkey(made[i][k])].push_back({i, k});
  }
  std::vector<Clash> clashes;
  for (const auto& [key, group] : writers)
    for (std::size_t p = 0; p < group.size(); ++p)
      for (std::size_t q = p + 1; q < group.size(); ++q) {
        const Made& x = group[p];
        const Made& y = group[q];  // x.file <= y.file: filled in file order
        const std::string& a = made[x.file][x.output];
        const std::string& b = made[y.file][y.output];
        if (x.file == y.file)
          clashes.push_back({x.file, x.file, 0, x.output, y.output, names[x.file] + " would write " + a + " and " + b + ", which are one file"});
        else
          clashes.push_back({x.file, y.file, 1, x.output, y.output,
                             names[x.file] + " and " + names[y.file] + " would both write " + a +
                                 (a == b ? std::string() : " and " + b + ", which are one file")});
      }
  for (std::size_t j = 0; j < names.size(); ++j) {
    auto found = writers.find(support::pathkey(names[j]));
    if (found == writers.end()) continue;
    for (const Made& w : found->second) {
      if (w.file == j) continue;
      std::string text = names[w.file] + " would write over " + names[j];
      if (w.file < j)
        clashes.push_back({w.file, j, 2, w.output, 0, text});
      else
        clashes.push_back({j, w.file, 3, w.output, 0, text});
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
  d.out.flush();
  d.temps.removeall();
  catchinterrupt(nullptr);
  return status;
}

}  // namespace cc05
