// The OS layer on Linux: directory search, program path, child processes, private temporary
// folders, the ending signals. It gives the tools what the Windows build gets from its system
// calls: wildcards match without regard to case (found names keep their case on disk), and a
// child's command line is split by the Windows C runtime's rules so that quoting means the
// same on both.
#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <cstring>

#include "support/outputfile.h"
#include "support/process.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace support {

void writeerrraw(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(2, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

char nativesep() { return '/'; }
bool lowercasefound() { return false; }

namespace {

char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// '*' any run, '?' one character, case ignored; a final ".*" also matches a name without a
// dot, as "*.*" matches every name in the Windows search.
bool wildmatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starp = std::string_view::npos, starn = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starp = p++;
      starn = n;
    } else if (starp != std::string_view::npos) {
      p = starp + 1;
      n = ++starn;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  if (pattern.substr(p) == ".*") return true;
  return p == pattern.size();
}

}  // namespace

std::vector<std::string> findfiles(const std::string& pattern) {
  std::size_t sep = lastpathsep(pattern);
  std::string dir = sep == std::string::npos ? "." : pattern.substr(0, sep + 1);
  std::string mask = sep == std::string::npos ? pattern : pattern.substr(sep + 1);
  std::vector<std::string> names;
  DIR* handle = ::opendir(dir.c_str());
  if (!handle) return names;
  while (dirent* entry = ::readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (wildmatch(mask, name)) names.emplace_back(name);
  }
  ::closedir(handle);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return fold(x) < fold(y); });
  });
  return names;
}

std::string selfpath() {
  std::string path(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return path;
}

void setenvvar(const char* name, const char* value) {
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

namespace {

// The signals that end a tool from outside (process.h).
constexpr int kEndingSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ};

sigset_t endingset() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// The child that `spawnwait` waits for, for the handler that hands a signal on to it; 0 when
// none runs.
std::atomic<pid_t> runningchild{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads the child");

}  // namespace

void oninterrupt(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler ? handler : SIG_DFL;
  // While the handler cleans up, another of these signals waits: the clean-up is done once.
  action.sa_mask = endingset();
  action.sa_flags = SA_RESTART;
  for (int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

namespace {

// The abort's handler that the tool's stands before, and what the tool's runs first.
struct sigaction abortprevious {};
std::atomic<void (*)()> abortcleanup{nullptr};

void onabortsignal(int signal) {
  if (auto cleanup = abortcleanup.load()) cleanup();
  ::sigaction(SIGABRT, &abortprevious, nullptr);
  // Held until this handler returns (a signal waits while its handler runs): then handled as
  // before, with the signal's own status.
  ::raise(signal);
}

}  // namespace

void onabort(void (*cleanup)()) {
  struct sigaction current {};
  ::sigaction(SIGABRT, nullptr, &current);
  bool ours = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == onabortsignal;
  abortcleanup.store(cleanup);
  if (!cleanup) {
    if (ours) ::sigaction(SIGABRT, &abortprevious, nullptr);
    return;
  }
  if (ours) return;
  abortprevious = current;
  struct sigaction action {};
  action.sa_handler = onabortsignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGABRT, &action, nullptr);
}

bool endedbysignal(int status) {
  for (int signal : kEndingSignals)
    if (status == signalstatus(signal)) return true;
  return false;
}

bool passtochild(int signal) {
  pid_t child = runningchild.load();
  if (child <= 0) return false;
  ::kill(child, signal);
  return true;
}

static_assert(sizeof(SignalHold) >= sizeof(sigset_t), "a signal mask fits SignalHold");

SignalHold::SignalHold() {
  sigset_t ending = endingset(), before;
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  std::memcpy(saved_, &before, sizeof before);
}

SignalHold::~SignalHold() {
  sigset_t before;
  std::memcpy(&before, saved_, sizeof before);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

struct SignalScope::Saved {
  struct sigaction actions[std::size(kEndingSignals)];
  struct sigaction abort;
};

SignalScope::SignalScope() : saved_(new Saved) {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], nullptr, &saved_->actions[i]);
  ::sigaction(SIGABRT, nullptr, &saved_->abort);
}

SignalScope::~SignalScope() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &saved_->actions[i], nullptr);
  ::sigaction(SIGABRT, &saved_->abort, nullptr);
  delete saved_;
}

namespace {

// What the child of `startchild` needs, made before it starts; `error` is the child's answer
// when it cannot run the program.
struct Launch {
  const char* program;
  char* const* argv;
  const char* errorfile;  // null: the error stream stays
  const sigset_t* mask;   // the caller's signal mask, which the program starts with
  pid_t parent;
  volatile int error;
};

// The child of vfork, which runs in this process's memory (on its stack too) until the
// program replaces it: system calls only, and never a return. The ending signals wait (they
// are held by the caller) until their handlers, which would run on this memory, are the
// defaults again.
[[noreturn]]
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize_address))
#endif
void launched(Launch* launch) {
  for (int signal : kEndingSignals) {
    struct sigaction current;
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN && current.sa_handler != SIG_DFL) {
      struct sigaction fallback {};
      fallback.sa_handler = SIG_DFL;
      ::sigaction(signal, &fallback, nullptr);
    }
  }
#ifdef __linux__
  // The program ends with this process: it gets the request to end when its parent is gone.
  // A parent that went before the request was made shows as another parent number.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != launch->parent) {
    launch->error = ESRCH;
    ::_exit(127);
  }
#endif
  if (launch->errorfile) {
    int fd = ::open(launch->errorfile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || (fd != 2 && (::dup2(fd, 2) < 0 || ::close(fd) != 0))) {
      launch->error = errno ? errno : EIO;
      ::_exit(127);
    }
  }
  ::sigprocmask(SIG_SETMASK, launch->mask, nullptr);
  ::execve(launch->program, launch->argv, environ);
  launch->error = errno ? errno : ENOEXEC;
  ::_exit(127);
}

// vfork starts the child without copying this process's page tables (a forked copy faults in
// every page either process writes next) and holds this process until the child has run its
// program or failed.
pid_t startchild(Launch& launch) {
  pid_t pid = ::vfork();
  if (pid == 0) launched(&launch);
  return pid;
}

}  // namespace

std::optional<int> spawnwait(const std::string& program, const std::string& cmdline, const std::string& errorfile) {
  std::vector<std::string> args = splitcmdline(cmdline);
  if (args.empty()) args.push_back(program);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // The ending signals wait while the child starts, so that one that comes meanwhile finds it
  // named and is handed on; the child itself starts with this process's own mask.
  sigset_t ending = endingset(), before;
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  Launch launch{program.c_str(), argv.data(), errorfile.empty() ? nullptr : errorfile.c_str(), &before, ::getpid(), 0};
  pid_t pid = startchild(launch);
  bool started = pid > 0 && launch.error == 0;
  if (started) runningchild.store(pid);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!started) {
    int status = 0;
    if (pid > 0)
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    return std::nullopt;
  }

  // The child's end is awaited without reaping it, so that a signal handed on meanwhile never
  // reaches another process that took its number.
  siginfo_t info;
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0)
    if (errno != EINTR) break;
  runningchild.store(0);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Ended by a signal: the status it would have ended with had it caught it.
  if (WIFSIGNALED(status)) return signalstatus(WTERMSIG(status));
  return 128;
}

namespace {

constexpr const char* kHoldFile = kHoldFileName;
constexpr const char* kPrivatePrefix = "hc05";
constexpr const char* kPrivatePattern = "hc05XXXXXX";  // as mkdtemp takes it

}  // namespace

std::optional<std::string> makeprivatedir(const std::string& parent) {
  std::string base = parent.empty() ? "." : parent;
  if (!ispathsep(base.back())) base += '/';
  std::string name = base + kPrivatePattern;
  if (!::mkdtemp(name.data())) return std::nullopt;
  return name;
}

bool removedir(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool DirHold::take(const std::string& dir) {
  release();
  // Made under another name and locked first, so that no other run ever finds the lock file
  // without its lock; then linked to its name, which fails when the folder has a hold already.
  std::string base = dir + '/';
  std::string made = base + kHoldFile + ".new";
  int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  std::string name = base + kHoldFile;
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::link(made.c_str(), name.c_str()) == 0;
  ::unlink(made.c_str());
  if (!held) {
    ::close(fd);
    return false;
  }
  path_ = name;
  handle_ = fd;
  return true;
}

void DirHold::release() {
  if (handle_ == kNone) return;
  // The name goes first: a run that finds the file unlocked afterwards sees it is gone.
  ::unlink(path_.c_str());
  ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

bool heldprivatedir(const std::string& dir) {
  std::string lock = dir + '/' + kHoldFile;
  int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // A lock on another open of the file, this process's own too, refuses this one.
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void removeabandoneddirs(const std::string& parent) {
  std::string base = parent.empty() ? "." : parent;
  if (!ispathsep(base.back())) base += '/';
  std::vector<std::string> names;
  if (DIR* handle = ::opendir(base.c_str())) {
    while (dirent* entry = ::readdir(handle)) {
      std::string_view name = entry->d_name;
      if (name.starts_with(kPrivatePrefix) && name.size() == std::string_view(kPrivatePattern).size()) names.emplace_back(name);
    }
    ::closedir(handle);
  }
  for (const std::string& name : names) {
    std::string dir = base + name;
    struct stat info;
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    std::string lock = dir + '/' + kHoldFile;
    int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // Abandoned only when the lock is free and the file locked is still the one of that name
    // (its holder removes the name before it lets go).
    struct stat locked, named;
    bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 && ::lstat(lock.c_str(), &named) == 0 &&
                     locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
    if (abandoned) {
      if (DIR* handle = ::opendir(dir.c_str())) {
        std::vector<std::string> inside;
        while (dirent* entry = ::readdir(handle)) {
          std::string_view file = entry->d_name;
          if (file != "." && file != ".." && file != kHoldFile) inside.emplace_back(file);
        }
        ::closedir(handle);
        for (const std::string& file : inside) ::unlink((dir + '/' + file).c_str());
      }
      ::unlink(lock.c_str());
      ::rmdir(dir.c_str());
    }
    ::close(fd);
  }
}

PathKind pathkind(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return PathKind::missing;
  if (S_ISREG(info.st_mode)) return PathKind::file;
  if (S_ISDIR(info.st_mode)) return PathKind::directory;
  return PathKind::other;
}

std::optional<FileId> fileid(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool samefile(const std::string& a, const std::string& b) {
  auto first = fileid(a);
  if (!first) return false;
  auto second = fileid(b);
  return second && *first == *second;
}

std::FILE* createnewfile(const std::string& path, bool) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) {
    int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = error;
  }
  return file;
}

bool replacefile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::size_t longestname(const std::string& folder) {
  long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

void closeandremove(int fd, const char* path) {
  if (fd >= 0) ::close(fd);
  ::unlink(path);
}

void closeandreplace(int fd, const char* from, const char* to) {
  if (fd >= 0) ::close(fd);
  ::rename(from, to);
}

void prepareheap(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  constexpr std::size_t kPage = 4096;
  if (bytes < 64 * kPage) return;
  // Freed memory at the top of the heap is kept for the allocations to come, not given back.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes * 2, 1u << 30)));
  void* block = std::malloc(bytes);
  if (!block) return;
  auto first = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  auto last = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kPage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
  std::free(block);
#else
  (void)bytes;
#endif
}

namespace {
// Big blocks held now. Only while fewer than 32 are held is a new one marked for huge pages, so
// that blocks mostly empty (the texts of headers nested deep) hold no more than 64 MB.
std::atomic<int> bigblocks{0};
constexpr int kHugeBlocks = 32;
}  // namespace

void* bigblock(std::size_t bytes) {
  if (bytes < kBigBlockFrom) {
    void* block = std::calloc(bytes ? bytes : 1, 1);
    if (!block) throw std::bad_alloc();
    return block;
  }
  // Mapped with room to spare, then cut to a whole number of aligned huge pages.
  std::size_t size = (bytes + kBigBlock - 1) / kBigBlock * kBigBlock;
  void* map = ::mmap(nullptr, size + kBigBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  auto start = reinterpret_cast<std::uintptr_t>(map);
  auto aligned = (start + kBigBlock - 1) & ~(kBigBlock - 1);
  if (aligned > start) ::munmap(map, aligned - start);
  if (std::size_t after = start + size + kBigBlock - (aligned + size); after > 0)
    ::munmap(reinterpret_cast<void*>(aligned + size), after);
#ifdef MADV_HUGEPAGE
  if (bigblocks < kHugeBlocks) ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  ++bigblocks;
  return reinterpret_cast<void*>(aligned);
}

void freebigblock(void* block, std::size_t bytes) {
  if (bytes < kBigBlockFrom) {
    std::free(block);
    return;
  }
  ::munmap(block, (bytes + kBigBlock - 1) / kBigBlock * kBigBlock);
  --bigblocks;
}

}  // namespace support
