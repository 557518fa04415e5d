// The one way the tools write an output file.
//
// An `OutputFile` writes a regular file (or a name that does not exist yet) into a new file
// beside it and renames that over the target only when `commit` finds every write and the
// close good, so the target holds either its old contents or the whole new output, never a
// part. A run that fails (`discard`, or the destructor of an output never committed) or is
// interrupted removes the new file and leaves the target as it was. An output that is a
// device (/dev/null, /dev/full, NUL) is written in place and never removed; standard output
// is one too. Every write is checked and the first failure kept with the system's reason, so
// that a full device is an error at `commit`, never a short file with status 0.
//
// A target is refused when it is a folder or one of the run's inputs (given at `open`, or
// learnt later with `addinput`, as a C source's headers are): the input is then never
// replaced. So is a program (`isprogram`, process.h: the running one, or one beside it), which
// no output replaces or removes. A target that is a link is written where the link leads
// (`landing`, process.h), also when that file is not made yet; the tools compare their outputs
// with `samepath`, which follows the links the same way, so that two outputs that land in one
// file are refused before either is written. A name whose links lead round in a loop is
// refused with the system's reason, and no link of it becomes a file. The new file's name is
// the target's cut short where the system would not take it whole with its suffix, so that a
// target of any name the system takes can be written.
//
// The handler that `removeoninterrupt` installs for the signals that end a tool (the
// interrupt, a hang-up, a request to end, ...: process.h) removes the new files of every
// output still open (their names kept in a fixed registry the handler reads without
// allocating) and ends the process with the signal's status: 2 when interrupted. An error
// file (`openmessages`) is the exception: its messages reach the disk as they are written, and
// the handler puts them in place of the target, so that what a run reported before it was
// ended stays; with none reported, an old file of that name goes, as it would pass for this
// run's.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class OutputFile {
 public:
  // Why an output failed.
  enum class Failure { none, input, program, folder, create, write };

  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `target`: text mode translates line ends where the host does. False, with
  // `failure`, when the target is refused or cannot be made.
  bool open(const std::string& target, bool binary, const std::vector<std::string>& inputs = {});
  // Opens an error file (text): each write reaches the new file at once, what was written is
  // kept (`messages`), and a signal that ends the tool puts the file in place (above).
  bool openmessages(const std::string& target, const std::vector<std::string>& inputs = {});
  // Writes to standard output (checked; never removed).
  void openstdout();
  bool isopen() const { return file_ != nullptr; }

  // A file the run reads: the target must not be it (checked again by `commit`).
  void addinput(const std::string& path);
  // True when the target is the file `path` (both existing).
  bool is(const std::string& path) const;

  void write(std::string_view bytes);
  void put(char c) { write(std::string_view(&c, 1)); }
  void print(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // True once a write failed (later writes are dropped).
  bool failed() const { return failure_ != Failure::none; }

  // Flushes and closes; the new file takes the target's place. False, with `failure`, when a
  // write, the flush, the close or the rename failed or the target is an input: the new file
  // is then removed and the target left as it was.
  bool commit();
  // Drops the output: the new file is removed, the target left as it was (an interrupted or
  // refused run).
  void discard();
  // Drops the output of a run that failed: the new file is removed and so is an old target
  // (unless it is an input or a device), so that it never passes for the output of this run.
  void abandon();

  const std::string& target() const { return target_; }
  // What an error file was given to write, all of it, also what a failed write dropped: a
  // tool whose error file cannot be written or is dropped shows it on the error stream.
  const std::string& messages() const { return messages_; }
  Failure failure() const { return failure_; }
  // The system's reason for a failed create or write ("No space left on device"), the input
  // that the target is, or `kProgramReason`.
  const std::string& reason() const { return reason_; }

 private:
  bool openas(const std::string& target, bool binary, const std::vector<std::string>& inputs, bool keep);
  void fail(Failure failure, int error);
  void release();

  std::FILE* file_ = nullptr;
  bool owned_ = false;      // closed by us (not standard output)
  std::string target_;      // as given
  std::string path_;        // where the bytes go: the new file, or the device itself
  std::string final_;       // what the new file is renamed to (symbolic links followed)
  int slot_ = -1;           // interrupt registry
  bool keep_ = false;       // an error file: its messages are kept
  std::string messages_;
  std::vector<std::string> inputs_;
  Failure failure_ = Failure::none;
  std::string reason_;
};

// Why a target that is a program is refused: the tools show it as the reason of "can't create".
inline constexpr const char* kProgramReason = "it is a program";

// Removes an old output that a failed run must not leave behind: only a regular file (a
// device stays), never a link or a program.
void removeoldoutput(const std::string& path);

// Each signal that ends a tool removes the new files of the outputs still open and ends the
// process with the signal's status (`signalstatus`: 2 when interrupted); so does an abort
// before it ends the tool as a crash (`onabort`, process.h).
void removeoninterrupt();
// While it lives, the signals that end a tool wait (in this thread, where a signal can be
// held): a new file made and named for the handler in between, or unnamed and removed, is
// never left behind unnamed. The OS layer (process_*.cpp) holds them.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  unsigned char saved_[128];  // the thread's signal mask before (a sigset_t on Linux)
};
// What the handler of `removeoninterrupt` does before it ends the process: tools with an
// interrupt handler of their own call it there.
void removeopenoutputs();

}  // namespace support
