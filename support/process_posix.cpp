// The OS layer on Linux: directory search, program path, child processes, private temporary
// folders. It gives the tools what the Windows build gets from its system calls: wildcards
// match without regard to case (found names keep their case on disk), and a child's command
// line is split by the Windows C runtime's rules so that quoting means the same on both.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>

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

std::optional<int> spawnwait(const std::string& program, const std::string& cmdline, const std::string& errorfile) {
  std::vector<std::string> args = splitcmdline(cmdline);
  if (args.empty()) args.push_back(program);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // posix_spawn starts the program without copying this process's page tables (a forked
  // copy faults in every page either process writes next); it reports a failed start itself.
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
  if (!errorfile.empty() &&
      ::posix_spawn_file_actions_addopen(&actions, 2, errorfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return std::nullopt;
  }
  pid_t pid = 0;
  int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) return 2;  // interrupted
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::optional<std::string> makeprivatedir(const std::string& parent) {
  std::string base = parent.empty() ? "." : parent;
  if (!ispathsep(base.back())) base += '/';
  std::string name = base + "hc05XXXXXX";
  if (!::mkdtemp(name.data())) return std::nullopt;
  return name;
}

bool removedir(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

PathKind pathkind(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return PathKind::missing;
  if (S_ISREG(info.st_mode)) return PathKind::file;
  if (S_ISDIR(info.st_mode)) return PathKind::directory;
  return PathKind::other;
}

bool samefile(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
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

void closeandremove(int fd, const char* path) {
  if (fd >= 0) ::close(fd);
  ::unlink(path);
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

}  // namespace support
