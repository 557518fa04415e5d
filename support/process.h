// Process-level services of the console tools: the fatal stop, the error stream, paths, the
// directory search, child programs, temporary folders and the signals that end a tool.
//
// This is the tools' layer over the operating system. The Windows build uses the system's own
// calls; the Linux build implements the same behaviour, so both builds act alike. A tool stops
// through `stop`, which unwinds to the tool's entry (`runguarded`) so that tools also run
// in-process, again and again, in tests.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace support {

// Thrown by `stop`; caught by `runguarded` only.
struct Stop {
  int status;
};

[[noreturn]] void stop(int status);

// Runs a tool's body; returns its exit status, the status of a `stop`, or 1 after "no memory".
int runguarded(const std::function<int()>& body);

// Unbuffered writes to handle 2, as the banner, usage and option messages require. Tests
// capture them with ErrCapture.
void writeerr(std::string_view text);

class ErrCapture {
 public:
  ErrCapture();
  ~ErrCapture();
  ErrCapture(const ErrCapture&) = delete;
  ErrCapture& operator=(const ErrCapture&) = delete;
  const std::string& text() const { return text_; }
  void append(std::string_view text) { text_ += text; }

 private:
  std::string text_;
  ErrCapture* outer_;
};

// Both '/' and '\' separate path components when reading.
bool ispathsep(char c);
// Position of the last separator, or npos.
std::size_t lastpathsep(std::string_view path);
// Position of the '.' that starts the file name's extension: the last '.' after the last
// separator, or npos when the file name has none.
std::size_t extensiondot(std::string_view path);
// The path with its extension (if any) replaced by `ext`, which includes its '.'.
std::string withextension(std::string_view path, std::string_view ext);
// The native separator, used when joining.
char nativesep();

// The names in the directory of `pattern` that match its last component ('*' and '?'),
// ignoring case, sorted; "." and ".." are never returned. Names are as stored on disk.
std::vector<std::string> findfiles(const std::string& pattern);
// True when wildcard expansion lower-cases the found names (the Windows build).
bool lowercasefound();

// Full path of the running program file.
std::string selfpath();
// True when `path` leads to a program: the running one, or a program file (executable; on
// Windows a .exe or .dll) in the running program's folder, where the package's programs stand
// together. No output replaces or removes one: the next run would start what was written there.
bool isprogram(const std::string& path);

// Sets an environment variable of this process, which the programs it starts inherit; a null
// value removes it.
void setenvvar(const char* name, const char* value);

// Splits a command line into arguments by the rules of the Windows C runtime.
std::vector<std::string> splitcmdline(std::string_view cmdline);

// Starts `program` with the Windows-style command line `cmdline` (its first word is the
// program name) and waits for it. Returns its exit status, or nothing when it cannot start.
// With `errorfile`, the program's error stream goes to that file, made anew. The program ends
// when this process ends, however it ends (killed too): on Linux it gets the request to end
// (SIGTERM), which a tool takes as any ending signal, removing what it was writing; on
// Windows it is in a job that the system closes with this process, which ends it.
std::optional<int> spawnwait(const std::string& program, const std::string& cmdline,
                             const std::string& errorfile = {});

// The file in a private directory that its maker holds (`DirHold`): the run's lock, which no
// tool ever writes.
inline constexpr const char* kHoldFileName = "hc05.lock";

// Makes a new private directory under `parent` (mode 0700 where that exists), named "hc05"
// and a few letters or digits; nothing on failure.
std::optional<std::string> makeprivatedir(const std::string& parent);
// Removes an empty directory.
bool removedir(const std::string& path);

// A process's hold on a private directory it made: a lock on the file "hc05.lock" in it (on
// Windows the file open and shared with no one), which the system lets go of when the process
// ends however it ends (killed too), so that a later run can tell a directory whose maker is
// gone from one in use (`removeabandoneddirs`).
class DirHold {
 public:
  DirHold() = default;
  ~DirHold() { release(); }
  DirHold(const DirHold&) = delete;
  DirHold& operator=(const DirHold&) = delete;
  // Takes the hold on `dir`, a private directory this process just made; false when it cannot.
  bool take(const std::string& dir);
  // Removes the lock file and lets go; safe to call again, and from a signal handler.
  void release();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a descriptor, or a Windows handle
  std::string path_;              // the lock file
};

// True when `dir` is a private directory that a running process holds now (`DirHold`): a
// folder that only a live run uses.
bool heldprivatedir(const std::string& dir);

// Removes the private directories under `parent` (the current directory when empty) that a
// process held and no longer holds: what a run killed before its own clean-up left. A
// directory that is held, that holds no lock file, or that belongs to another user is never
// touched.
void removeabandoneddirs(const std::string& parent);

// Kind of a file-system entry.
enum class PathKind { missing, file, directory, other };
PathKind pathkind(const std::string& path);

// The identity of an existing file or folder: its device and file number (volume and file
// index on Windows); nothing when the name leads to none.
struct FileId {
  std::uint64_t device = 0, number = 0;
  bool operator==(const FileId&) const = default;
};
std::optional<FileId> fileid(const std::string& path);
// True when both names exist and reach the same file (device and file number, so links, "./"
// and absolute spellings of one file compare equal). A tool checks each output against its
// inputs with this before it opens the output for writing.
bool samefile(const std::string& a, const std::string& b);
// Where a file written under `path` lands: the name made absolute, the links of its folders
// followed, its "." and ".." steps taken out, and, when the name is itself a link, the file the
// link leads to, followed from link to link even where that file is not made yet (a link to
// "a.o" before a.o exists lands in a.o). The output file writes there (outputfile.h).
std::string landing(const std::string& path);
// One text for each file a name may lead to: an existing file by its identity (`fileid`), so
// that every name of it, hard links too, gives the same text; a name not made yet by its
// `landing` (in one case where names ignore case). A run that compares many names makes each
// one's key once and compares the keys.
std::string pathkey(const std::string& path);
// True when two names lead to one file, existing or still to be made: their `pathkey`s are
// equal. Outputs are checked against one another with this, as two that do not exist yet may
// still be one.
bool samepath(const std::string& a, const std::string& b);

// The signals that end a tool from outside and that it catches, so that what it made is removed
// first: the interrupt (Ctrl-C), a hang-up, a request to end, a quit, a broken pipe and the
// resource limits on Linux; the interrupt, Ctrl-Break (also the console's closing) and a
// request to end on Windows. `oninterrupt` installs one handler for all of them (a null handler
// restores the defaults); the handler gets the signal's number and ends the tool with
// `signalstatus` of it.
void oninterrupt(void (*handler)(int));
// The exit status of a tool ended by `signal`: 2 for the interrupt, as the tools have always
// exited when interrupted, else 128 and the signal's number, as a shell shows a program that a
// signal ended (129 a hang-up, 143 a request to end).
constexpr int signalstatus(int signal) { return signal == SIGINT ? 2 : 128 + signal; }
// True when a child's exit status says that one of those signals ended it.
bool endedbysignal(int status);
// Called from the handler while `spawnwait` waits for a child: hands the signal on to the
// child, which removes what it made and ends, and returns true; false when no child runs.
// The child's end then ends the wait as usual.
bool passtochild(int signal);

// An abort (an uncaught exception, a failed check) still ends a tool as a crash, with its
// status, but first runs `cleanup`: `onabort` puts a handler of SIGABRT before the one in
// force, which then gets the signal as it would have (a fuzzer's report, the system's end).
// Installed again, it keeps the handler it found first; a null cleanup puts that one back.
void onabort(void (*cleanup)());

// Keeps the handlers of those signals and of the abort that are in force, and puts them back
// at its end: for a tool run in-process, whose handlers are its own run's.
class SignalScope {
 public:
  SignalScope();
  ~SignalScope();
  SignalScope(const SignalScope&) = delete;
  SignalScope& operator=(const SignalScope&) = delete;

 private:
  struct Saved;
  Saved* saved_;
};

// Reads a whole file; false when it cannot be read or is no regular file (a device would be
// read for ever, a folder holds no bytes).
bool readregularfile(const std::string& path, std::string& bytes);

// Creates `path` only when it does not exist yet (so a name another program just made is
// never taken over) and opens it for writing; null with errno set on failure.
std::FILE* createnewfile(const std::string& path, bool binary);
// Renames `from` over `to`, replacing it; false with errno set on failure.
bool replacefile(const std::string& from, const std::string& to);
// True when an existing file may be written by this process.
bool writable(const std::string& path);
// The longest name of a file (one step of a path) that the system takes in `folder`.
std::size_t longestname(const std::string& folder);
// Closes a descriptor (none when negative) and removes a file from inside a signal handler.
void closeandremove(int fd, const char* path);
// Closes a descriptor and renames `from` over `to` from inside a signal handler.
void closeandreplace(int fd, const char* from, const char* to);

// Makes room on the heap for about `bytes` that the program is about to allocate: the pages are
// taken from the system in one call and stay with the heap when freed, so the allocations that
// follow fault none in one by one. Nothing where the system offers no such call.
void prepareheap(std::size_t bytes);

// A zeroed block for a table, arena or file text that a run fills as it goes. One of
// `kBigBlockFrom` bytes or more is taken from the system on its own, in whole aligned units of
// `kBigBlock` marked for huge pages where the system offers them, so that filling it faults in
// one page, not one for each 4 KB (a fault costs more than filling its page); a smaller one
// comes from the heap (and only a few big blocks at a time take huge pages, so that many
// mostly empty ones hold little). `freebigblock` gives it back with the size it was asked for.
inline constexpr std::size_t kBigBlock = std::size_t{2} << 20;
inline constexpr std::size_t kBigBlockFrom = kBigBlock / 32;
void* bigblock(std::size_t bytes);
void freebigblock(void* block, std::size_t bytes);

// An allocator of big blocks, for a container that holds a whole file.
template <class T>
struct BigAllocator {
  using value_type = T;
  BigAllocator() = default;
  template <class U>
  BigAllocator(const BigAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n * sizeof(T) < kBigBlockFrom) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(bigblock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kBigBlockFrom) ::operator delete(p);
    else freebigblock(p, n * sizeof(T));
  }
  friend bool operator==(const BigAllocator&, const BigAllocator&) { return true; }
};
using BigString = std::basic_string<char, std::char_traits<char>, BigAllocator<char>>;
// `readregularfile` into a string of big blocks.
bool readregularfile(const std::string& path, BigString& bytes);

// Owns one `bigblock`.
class BigBlock {
 public:
  BigBlock() = default;
  explicit BigBlock(std::size_t bytes) : data_(static_cast<char*>(bigblock(bytes))), size_(bytes) {}
  BigBlock(BigBlock&& other) noexcept : data_(std::exchange(other.data_, nullptr)), size_(other.size_) {}
  BigBlock& operator=(BigBlock&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~BigBlock() {
    if (data_) freebigblock(data_, size_);
  }
  char* get() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace support
