// The passes of one file: its kind, the names each pass reads and writes, the command line
// of each pass, and running them.
//
// No pass writes over a file the run reads: before the passes of a file, each file they would
// write for the user is checked against the source, the configuration file, the lists of
// include directories, the programs (the driver's and its passes') and the files read so far,
// and again against the headers of this source once the parser has listed them
// (support/readlist.h), before any later pass writes. The assembler lists what it read too,
// for the files after this one.
//
// A command line is one text: the quoted pass program path, -o and the quoted output name,
// the pass's own items, then the quoted input name. -x and -v print it from the program name
// on; otherwise it is handed to the driver's pass runner, by default the OS layer, which
// starts the pass with it (split by the Windows C runtime's rules on every host, so quoting
// means the same everywhere). Names are written between double quotes; backslashes before a
// closing quote are doubled so that the quote still ends the argument.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>

#include "driver/cc05.h"
#include "support/handoff.h"
#include "support/outputfile.h"
#include "support/process.h"
#include "support/readlist.h"

namespace cc05 {

namespace {

enum class Pass { parser, generator, optimizer, assembler };

// The pass programs are named "c", this letter, and the driver's name from its third
// character: a driver named cc05 starts cp05, cg05, co05 and ca05.
constexpr char kPassLetters[] = "pgoa";

// Where the terminating zero of a command line may lie at most, counted from its start.
constexpr std::size_t kCommandLimit = 32730;

// A pass command line under construction. Pieces of text are checked against the limit; the
// single characters between them are not, as the buffer keeps room for them.
class CommandLine {
 public:
  explicit CommandLine(Driver& d) : d_(d) {}

  void add(std::string_view piece) {
    text_ += piece;
    if (text_.size() > kCommandLimit) {
      d_.err << "command line too long\n";
      support::stop(1);
    }
  }
  void add(char c) { text_ += c; }

  // A name between double quotes.
  void quoted(std::string_view name) {
    add('"');
    add(name);
    add(std::string(trailingbackslashes(name), '\\'));
    add('"');
  }

  const std::string& text() const { return text_; }

 private:
  static std::size_t trailingbackslashes(std::string_view name) {
    std::size_t n = 0;
    while (n < name.size() && name[name.size() - 1 - n] == '\\') ++n;
    return n;
  }

  Driver& d_;
  std::string text_;
};

// Copies the messages a pass left in the messages file to the error stream, with `from`
// written as `to`, and removes the file.
void relaymessages(Driver& d, const std::string& from, const std::string& to) {
  std::string text;
  if (!support::readregularfile(d.temps.messages(), text)) return;
  std::remove(d.temps.messages().c_str());
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  d.err << text << std::flush;
}

enum class ListStyle { include, define, option };

// The entries of one option list in their order. An entry beginning with '&' is held back:
// the last of them is written once, after the list.
// list = { " " item } [ " " held-back-entry ]
void addoptlist(CommandLine& cmd, const support::CountdownTable& list, ListStyle style) {
  std::optional<std::string> heldback;
  for (const auto& entry : list.entries()) {
    const std::string& item = entry.text;
    if (!item.empty() && item[0] == '&') {
      heldback = item.substr(1);
      continue;
    }
    cmd.add(' ');
    switch (style) {
      case ListStyle::include:
        cmd.add("-i ");
        cmd.quoted(item);
        break;
      case ListStyle::define:
        cmd.add("-d");
        cmd.add(item);
        break;
      case ListStyle::option:
        if (item.empty() || (item[0] != '-' && item[0] != '+')) cmd.add('-');
        cmd.add(item);
        break;
    }
  }
  if (heldback) {
    cmd.add(' ');
    cmd.add(*heldback);
  }
}

// How a pass that crashed ended, from its status: a signal's number and name where signals
// end processes (the status is 128 and the number), an exception code on Windows.
std::string crashtext(int status) {
#ifdef _WIN32
  auto code = static_cast<unsigned long>(static_cast<unsigned>(status));
  if (code < 0xC0000000ul) return "status " + std::to_string(status);
  char text[32];
  std::snprintf(text, sizeof text, "exception 0x%08lx", code);
  return text;
#else
  if (status > 128 && status < 128 + 65) {
    const char* name = ::strsignal(status - 128);
    return "signal " + std::to_string(status - 128) + (name ? std::string(", ") + name : std::string());
  }
  return "status " + std::to_string(status);
#endif
}

std::string programpath(const Driver& d, Pass pass) {
  return d.dir + "c" + kPassLetters[static_cast<int>(pass)] + (d.base.size() > 2 ? d.base.substr(2) : "");
}

std::string joinpath(const std::string& dir, const std::string& name) { return dir + support::nativesep() + name; }

// The listing the assembler writes for `file`: in the -cl folder, else beside its object (the
// assembler's own rule for the object name it is given).
std::string listingname(const Driver& d, const InputFile& file, const std::string& object) {
  return d.opt.listdir ? joinpath(*d.opt.listdir, file.base) + ".ls" : support::withextension(object, ".ls");
}

// The error file of every pass but the optimizer under -e: in the -ce folder, else beside the
// source.
std::string errorname(const Driver& d, const InputFile& file) {
  return (d.opt.errdir ? joinpath(*d.opt.errdir, file.base) : file.stem) + ".err";
}

std::string passcommand(Driver& d, Pass pass, const InputFile& file, const std::string& input,
                        const std::string& output) {
  const Options& o = d.opt;
  CommandLine cmd(d);
  cmd.add('"');
  cmd.add(programpath(d, pass));
  cmd.add("\" -o ");
  cmd.quoted(output);
  switch (pass) {
    case Pass::parser:
      addoptlist(cmd, o.includes, ListStyle::include);
      addoptlist(cmd, o.defines, ListStyle::define);
      addoptlist(cmd, o.parseropts, ListStyle::option);
      if (o.deps)
        cmd.add(" -md");
      else if (o.preproc)
        cmd.add(" -e");
      if (o.listing) cmd.add(" -l");
      // The parser's argument splitting turns this into __VERS__ defined as "V4.3.2".
      cmd.add(" -d\"__VERS__=\\\"");
      cmd.add(kVersion);
      cmd.add("\\\"\"");
      break;
    case Pass::generator:
      addoptlist(cmd, o.genopts, ListStyle::option);
      if (o.listing) cmd.add(" -l");
      if (o.noopt) cmd.add(" -no");
      break;
    case Pass::optimizer:
      addoptlist(cmd, o.optopts, ListStyle::option);
      break;
    case Pass::assembler:
      addoptlist(cmd, o.includes, ListStyle::include);
      addoptlist(cmd, o.asmopts, ListStyle::option);
      if (o.deps) cmd.add(" -md");
      if (o.listing) {
        if (o.listdir) {
          cmd.add(" +l ");
          cmd.quoted(listingname(d, file, output));
        } else {
          cmd.add(" -l");
        }
      }
      break;
  }
  // Only the parser and the assembler have GNU-style messages; the code generator would
  // refuse the option.
  if (o.gnu && (pass == Pass::parser || pass == Pass::assembler)) cmd.add(" -ge");
  if (o.errfile && pass != Pass::optimizer) {
    cmd.add(" +e ");
    cmd.quoted(errorname(d, file));
  }
  cmd.add(' ');
  cmd.quoted(input);
  return cmd.text();
}

// The folder of the temporaries: -t, else QVTEMP, else TMP, else the current folder.
std::string tempparent(const Driver& d) {
  if (d.opt.tempdir) return *d.opt.tempdir;
  for (const char* name : {"QVTEMP", "TMP"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return std::string();
}

void maketemps(Driver& d) {
  if (d.temps.made()) return;
  std::string parent = tempparent(d);
  if (parent.find('"') != std::string::npos || !d.temps.make(parent, d.base, !d.opt.noexec)) {
    d.err << "can't create temporary files in " << (parent.empty() ? "." : parent) << "\n";
    support::stop(1);
  }
}

struct Step {
  Pass pass;
  std::string input, output;
};

}  // namespace

// kind = the letter after the last '.' of the name (after the last separator, and not its
// first character): c C source, p preprocessed file, s assembly source
InputFile filekind(const Driver& d, const std::string& name) {
  InputFile file;
  file.name = name;
  std::size_t sep = support::lastpathsep(name);
  std::size_t start = sep == std::string::npos ? 0 : sep + 1;
  std::size_t dot = support::extensiondot(name);
  if (dot == std::string::npos || dot == start) {
    file.stem = name;
    file.base = name.substr(start);
    return file;
  }
  file.stem = name.substr(0, dot);
  file.extension = name.substr(dot);
  file.base = file.stem.substr(start);
  if (d.opt.allc) {
    file.kind = FileKind::c;
  } else if (d.opt.alls) {
    file.kind = FileKind::assembly;
  } else {
    switch (std::tolower(static_cast<unsigned char>(file.extension.c_str()[1]))) {
      case 'c': file.kind = FileKind::c; break;
      case 'p': file.kind = FileKind::preprocessed; break;
      case 's': file.kind = FileKind::assembly; break;
      default: break;
    }
  }
  return file;
}

namespace {

std::string objectname(const Driver& d, const InputFile& file) {
  return (d.opt.objdir ? joinpath(*d.opt.objdir, file.base) : file.stem) + ".o";
}

}  // namespace

std::vector<std::string> filesmade(const Driver& d, const InputFile& file) {
  const Options& o = d.opt;
  std::vector<std::string> made;
  bool runs = false;  // a pass runs, and writes the error file under -e
  const bool assembly = file.kind == FileKind::assembly;
  if (file.kind == FileKind::unknown) {
    return made;
  } else if (o.deps) {
    runs = file.kind == FileKind::c || assembly;  // the dependency line goes to standard output
  } else if (o.preproc && !assembly) {
    runs = file.kind == FileKind::c;
    if (runs) made.push_back((o.objdir ? joinpath(*o.objdir, file.base) : file.stem) + ".p");
  } else if (o.asmonly) {
    runs = !assembly;
    if (runs) made.push_back(file.stem + ".s");
  } else {
    runs = true;
    made.push_back(objectname(d, file));
    if (o.listing) made.push_back(listingname(d, file, made.back()));
  }
  if (runs && o.errfile) made.push_back(errorname(d, file));
  return made;
}

namespace {

// An output of `file` that is its source or a file the run reads is refused, named with what
// it would overwrite; true when one was.
bool overwritesinput(Driver& d, const InputFile& file, const std::vector<std::string>& outputs) {
  const std::string source = support::pathkey(file.name);
  for (const std::string& output : outputs) {
    const std::string key = support::pathkey(output);
    if (key == source) {
      d.err << "output file " << output << " would overwrite the input\n";
      return true;
    }
    if (const RunInputs::File* input = d.inputs.findread(key)) {
      d.err << "output file " << output << " would overwrite the " << input->role << " " << input->path << "\n";
      return true;
    }
    // The passes stand beside the driver: the next run would start what was written there.
    if (support::isprogram(output)) {
      d.err << "output file " << output << " would overwrite the program " << support::landing(output) << "\n";
      return true;
    }
  }
  return false;
}

// While it lives a pass may list the files it reads, in a file made empty for it in the
// run's own folder, where the driver reads them after it (support/readlist.h).
class ReadListRequest {
 public:
  explicit ReadListRequest(const std::string& list) : list_(list) {
    if (const char* value = std::getenv(handoff::kReadListVariable)) before_ = value;
    std::remove(list_.c_str());
    if (std::FILE* made = support::createnewfile(list_, true)) std::fclose(made);
    support::setenvvar(handoff::kReadListVariable, list_.c_str());
  }
  // What the environment held before is back (the driver may run in-process).
  ~ReadListRequest() { support::setenvvar(handoff::kReadListVariable, before_ ? before_->c_str() : nullptr); }
  ReadListRequest(const ReadListRequest&) = delete;
  ReadListRequest& operator=(const ReadListRequest&) = delete;

 private:
  std::string list_;
  std::optional<std::string> before_;
};

// The files a pass of `file` listed as read, joined to the inputs of the run as `role`; the
// source and the run's temporaries are no inputs of the files after it.
void learnreads(Driver& d, const InputFile& file, const char* role) {
  std::string text;
  bool listed = support::readregularfile(d.temps.readlist(), text);
  std::remove(d.temps.readlist().c_str());
  if (!listed) return;
  for (const std::string& name : support::readreadlist(text))
    if (name != file.name && name != d.temps.first() && name != d.temps.second()) d.inputs.read(RunInputs::kRun, role, name);
}

// The assembler's error file names a temporary input as its messages on the error stream do:
// it is written again with `to` in its place, as `relaymessages` shows those.
void relayerrorfile(const std::string& errfile, const std::string& from, const std::string& to) {
  std::string text;
  if (support::pathkind(errfile) != support::PathKind::file || !support::readregularfile(errfile, text)) return;
  if (text.find(from) == std::string::npos) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  support::OutputFile again;
  if (again.open(errfile, true)) {
    again.write(text);
    again.commit();
  }
}

}  // namespace

void flushout(Driver& d) {
  if (d.outerror) return;
  errno = 0;
  d.out.flush();
  if (!d.out) d.outerror = std::strerror(errno ? errno : EIO);
}

bool runpasses(Driver& d, const InputFile& file) {
  const Options& o = d.opt;
  const bool assembly = file.kind == FileKind::assembly;
  std::string object = objectname(d, file);

  // The temporaries between the passes; and, for a pass that runs, the folder where it lists
  // the files it read.
  const bool runs = !o.noexec && (assembly ? !o.asmonly : file.kind == FileKind::c || !o.preproc);
  if ((!assembly && !o.preproc) || runs) maketemps(d);
  std::string parserout = d.temps.first(), asminput;
  if (o.deps) {
    if (file.kind != FileKind::c && !assembly) return false;
    if (assembly)
      asminput = file.name;
    else
      parserout = object;  // the target of the dependency line
  } else {
    if (o.preproc && file.kind == FileKind::preprocessed) return false;
    if (o.preproc && file.kind == FileKind::c)
      parserout = (o.objdir ? joinpath(*o.objdir, file.base) : file.stem) + ".p";
    if (o.asmonly || assembly)
      asminput = file.stem + (assembly ? file.extension : ".s");
    else
      asminput = o.noopt ? d.temps.second() : d.temps.first();
  }

  std::vector<Step> steps;
  for (int p = assembly ? 3 : 0; p < 4; ++p) {
    Pass pass = static_cast<Pass>(p);
    if (pass == Pass::generator && o.preproc) break;
    if (pass == Pass::optimizer && o.noopt) continue;
    if (pass == Pass::assembler && o.asmonly) break;
    switch (pass) {
      case Pass::parser: steps.push_back({pass, file.name, parserout}); break;
      case Pass::generator: steps.push_back({pass, d.temps.first(), o.noopt ? asminput : d.temps.second()}); break;
      case Pass::optimizer: steps.push_back({pass, d.temps.second(), asminput}); break;
      case Pass::assembler: steps.push_back({pass, asminput, object}); break;
    }
  }

  // The files the passes write for the user; the temporaries are the run's own.
  const std::vector<std::string> outputs = filesmade(d, file);
  bool failed = overwritesinput(d, file, outputs);

  for (const auto& step : failed ? std::vector<Step>() : steps) {
    std::string cmd = passcommand(d, step.pass, file, step.input, step.output);
    std::string shown = cmd.substr(1 + d.dir.size());
    if (o.verbose && !o.deps) (o.noexec ? d.err : d.out) << "\t\"" << shown << "\n";
    if (o.noexec) {
      d.out << "\"" << shown << "\n";
      flushout(d);  // in step with the file names on the error stream
      continue;
    }
    flushout(d);
    d.err.flush();
    const std::string program = programpath(d, step.pass);
    // The assembler names its input in its messages: a temporary of this run, removed at its
    // end, is named as the source it was compiled from, on the error stream and in the error
    // file alike.
    bool temporary = step.pass == Pass::assembler && (step.input == d.temps.first() || step.input == d.temps.second());
    // The parser and the assembler list the files they read: the parser's are checked before
    // the passes after it write, and both before the files after this one write.
    bool listsread = step.pass == Pass::parser || step.pass == Pass::assembler;
    std::optional<int> status;
    {
      std::optional<ReadListRequest> request;
      if (listsread) request.emplace(d.temps.readlist());
      status = d.runpass(program, cmd, temporary ? d.temps.messages() : std::string());
    }
    if (temporary) relaymessages(d, step.input, file.name + " (assembly)");
    if (temporary && o.errfile) relayerrorfile(errorname(d, file), step.input, file.name + " (assembly)");
    if (!status) {
      d.err << "can't start " << program << "\n" << "WIN execution failed\n";
      support::stop(2);
    }
    if (int ended = endingstatus(*status)) support::stop(ended);
    // What a pass read is read whether it succeeded or not.
    if (listsread) learnreads(d, file, step.pass == Pass::parser ? "header" : "included file");
    if (*status != 0 && *status != 1) {
      // A pass ends with 0 or 1 (or a signal that ends the run, above): any other status is a
      // crash, said with the pass's name; what it left in the temporary folder goes with the
      // folder at the end of the run.
      d.err << programpath(d, step.pass).substr(d.dir.size()) << " crashed (" << crashtext(*status) << ") on " << file.name << "\n";
    }
    if (*status != 0) {
      failed = true;
      break;
    }
    if (step.pass == Pass::parser && !o.preproc && overwritesinput(d, file, outputs)) {
      failed = true;
      break;
    }
  }

  if (o.window && !o.noexec) {
    if (failed) support::stop(2);
    postparentmessage(o.window, o.message);
  }
  return failed;
}

}  // namespace cc05
