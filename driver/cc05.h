// The compiler driver cc05: one run over a command line, held in one context object.
//
// The driver reads its options from the command line and then from its configuration file,
// applies the option macros selected with '+', and compiles each source file by starting the
// passes cp05, cg05, co05 and ca05 from its own folder, one after the other, with the command
// line it builds for each. The pieces live in their own files: cc05options.cpp (option
// tables and the run), cc05config.cpp (configuration file and macros), cc05passes.cpp (file
// kinds, pass command lines, running the passes), cc05temps.cpp (temporary files and the
// handler of the ending signals) and parentwindow_*.cpp (the message posted to a parent
// window). main only builds a context and calls `runcc05`, so tests run the driver
// in-process; a test may also set the context's pass runner to run the passes in-process
// (inprocess.h).
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "support/countdown.h"
#include "support/options.h"
#include "support/process.h"
#include "support/runfiles.h"

namespace cc05 {

inline constexpr const char* kVersion = "V4.3.2";
inline constexpr const char* kDate = "29 Apr 2010";

// Everything the option tables set. Lists keep the order in which entries were given:
// command line first, then configuration file, then entries added by macros.
struct Options {
  support::CountdownTable asmopts, defines, genopts, includes, optopts, parseropts, selections;
  support::CountdownTable macrodefs;  // -m, configuration file only
  std::optional<std::string> errdir, listdir, objdir, config, tempdir;
  int allc = 0, gnu = 0, alls = 0, prefix = 0, errfile = 0, listing = 0, noopt = 0, deps = 0, preproc = 0,
      asmonly = 0, verbose = 0, noexec = 0, window = 0, message = 0;
};

// An option macro of the configuration file: strings 1 to 4 are one item each for the
// parser, code generator, optimizer and assembler; strings 5 on name the macros that may not
// be selected together with this one. A definition may have fewer than four strings.
struct ConfigMacro {
  std::string name;
  bool used = false;
  std::vector<std::string> strings;
};

enum class FileKind { unknown = 0, c = 1, preprocessed = 2, assembly = 3 };

// The input file being compiled: the stem is the name up to its extension, directory
// included; the base is the stem without its directory.
struct InputFile {
  std::string name, stem, extension, base;
  FileKind kind = FileKind::unknown;
};

// The temporary files of a run, kept in a private folder that only this run uses. The
// folder is made when a file first needs it and removed, with the files, at the end of the
// run, on a fatal stop and on an interrupt.
class Temporaries {
 public:
  Temporaries() = default;
  ~Temporaries();
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

  // Names the temporaries in a new private folder under `parent` (the current folder when
  // empty); with `create` false the folder is only named, not made. False when it cannot be
  // made.
  bool make(const std::string& parent, const std::string& base, bool create);
  bool made() const { return !folder_.empty(); }
  const std::string& first() const { return first_; }
  const std::string& second() const { return second_; }
  // Where the assembler's messages about a temporary input are caught, to name the source.
  const std::string& messages() const { return messages_; }
  // Where a pass lists the files it read (support/readlist.h).
  const std::string& readlist() const { return readlist_; }
  const std::string& folder() const { return folder_; }
  // Removes the files and the folder; safe to call again, and from the signal handler.
  void remove();
  // The same, and whatever else the folder holds: at the end of a run.
  void removeall();

 private:
  std::string folder_, first_, second_, messages_, readlist_;
  bool created_ = false;
  // Held while the run lives, so that a later run removes the folder of one that was killed
  // (support::removeabandoneddirs) and never the folder of one that runs.
  support::DirHold hold_;
};

// The files the run reads, other than the sources the passes compile (support::RunFiles, each
// owned by the run): the configuration file, the lists of include directories, and the files
// the passes list as read (the parser's headers, the files the assembler includes), learnt as
// they run, each with its role for messages. No output of the run may be one.
using RunInputs = support::RunFiles;

// How the driver runs one pass: the pass program's path, its command line (the first word
// names the program) and the file its error stream goes to (empty: the driver's own). Returns
// the exit status, or nothing when the pass could not start.
using PassRunner = std::function<std::optional<int>(const std::string& program, const std::string& cmdline,
                                                    const std::string& errorfile)>;

struct Driver {
  Driver(const std::string& ownpath, std::ostream& out, std::ostream& err);

  Options opt;
  std::string dir;   // own folder, with its final separator; empty when none
  std::string base;  // own name, cut at its first '.'
  std::vector<ConfigMacro> macros;
  Temporaries temps;
  // The configuration file and every file read so far: no output of the run may be one.
  RunInputs inputs;
  std::ostream& out;
  std::ostream& err;
  // Why `out` could not be written, once a flush of it failed: the run then fails.
  std::optional<std::string> outerror;
  // Starts each pass as a process of its own; tests may run the passes in-process instead.
  PassRunner runpass = &support::spawnwait;
};

// Runs the driver over a command line (args[0] is the program path) and returns its exit
// status: 0 all compiled, 1 a file failed or a setting was refused, 2 interrupted, 128 and
// the signal's number when another signal ended it (support::signalstatus).
int runcc05(Driver& d, std::vector<std::string> args);

// The option parser's descriptors for the command line and for the configuration file.
std::vector<support::OptionDesc> commandoptions(Options& options);
std::vector<support::OptionDesc> configoptions(Options& options);

// The parts of a run, in the order the run calls them.
void readconfig(Driver& d);
void applymacros(Driver& d);
InputFile filekind(const Driver& d, const std::string& name);
// Compiles one file; true when it failed.
bool runpasses(Driver& d, const InputFile& file);
// Flushes the driver's output (the file names, the command lines of -v and -x), noting the
// system's reason when it cannot be written (a full device).
void flushout(Driver& d);
// The files the passes of `file` write for the user: its object, assembly or preprocessed
// text, its listing and its error file, each as the passes are given it.
std::vector<std::string> filesmade(const Driver& d, const InputFile& file);

// Installs and removes the handler of the signals that end the driver (cc05temps.cpp), which
// removes the temporaries of `temps`.
void catchinterrupt(Temporaries* temps);
// After a pass ended with `passstatus`: the status the driver must stop with at once, because a
// signal ended the driver while the pass ran or ended the pass itself (2 when interrupted);
// 0 when neither.
int endingstatus(int passstatus);

// Posts message `message` to window `window` (the Windows build only; elsewhere it does
// nothing, as there are no windows to notify).
void postparentmessage(int window, int message);

}  // namespace cc05
