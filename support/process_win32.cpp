// The OS layer on Windows: the system's own directory search, module file name, process
// creation and folders, the ending signals.
#include <windows.h>
#include <direct.h>
#include <io.h>
#include <process.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iterator>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <tuple>

#include "support/outputfile.h"
#include "support/process.h"

namespace support {

void writeerrraw(std::string_view text) {
  while (!text.empty()) {
    int n = ::_write(2, text.data(), static_cast<unsigned>(text.size()));
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

char nativesep() { return '\\'; }
bool lowercasefound() { return true; }

std::vector<std::string> findfiles(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE handle = ::FindFirstFileA(pattern.c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileA(handle, &found));
  ::FindClose(handle);
  return names;
}

std::string selfpath() {
  char path[MAX_PATH + 1];
  DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

// Both copies: the C run-time's, which getenv reads, and the system's, which a started
// program inherits.
void setenvvar(const char* name, const char* value) {
  ::_putenv_s(name, value ? value : "");
  ::SetEnvironmentVariableA(name, value);
}

namespace {

// The signals that end a tool from outside (process.h): the C run-time raises SIGINT for
// Ctrl-C and SIGBREAK for Ctrl-Break and the console's closing.
constexpr int kEndingSignals[] = {SIGINT, SIGBREAK, SIGTERM};

// The child that `spawnwait` waits for; null when none runs.
std::atomic<HANDLE> runningchild{nullptr};

}  // namespace

void oninterrupt(void (*handler)(int)) {
  for (int signal : kEndingSignals) std::signal(signal, handler ? handler : SIG_DFL);
}

namespace {

// The abort's handler that the tool's stands before, and what the tool's runs first.
void (*abortprevious)(int) = SIG_DFL;
std::atomic<void (*)()> abortcleanup{nullptr};

void onabortsignal(int signal) {
  if (auto cleanup = abortcleanup.load()) cleanup();
  // The C run-time put back the default before calling this handler: the one found first
  // gets the signal now (the default ends the program with the abort's status).
  std::signal(SIGABRT, abortprevious);
  std::raise(signal);
}

}  // namespace

void onabort(void (*cleanup)()) {
  // The handler in force is read by setting one and putting it straight back.
  auto current = std::signal(SIGABRT, SIG_DFL);
  if (current == SIG_ERR) current = SIG_DFL;
  bool ours = current == onabortsignal;
  abortcleanup.store(cleanup);
  if (!cleanup) {
    std::signal(SIGABRT, ours ? abortprevious : current);
    return;
  }
  if (!ours) abortprevious = current;
  std::signal(SIGABRT, onabortsignal);
}

bool endedbysignal(int status) {
  for (int signal : kEndingSignals)
    if (status == signalstatus(signal)) return true;
  return false;
}

bool passtochild(int) {
  // The console's events reach every program attached to it, the child too: it ends by its
  // own handler, and the wait for it ends with it.
  return runningchild.load() != nullptr;
}

// The console's handler runs on a thread of its own: there is no mask to hold it with.
SignalHold::SignalHold() : saved_() {}
SignalHold::~SignalHold() = default;

struct SignalScope::Saved {
  void (*handlers[std::size(kEndingSignals)])(int);
  void (*abort)(int);
};

SignalScope::SignalScope() : saved_(new Saved) {
  // The handler in force is read by setting one and putting it straight back.
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    auto handler = std::signal(kEndingSignals[i], SIG_DFL);
    saved_->handlers[i] = handler == SIG_ERR ? SIG_DFL : handler;
    std::signal(kEndingSignals[i], saved_->handlers[i]);
  }
  auto handler = std::signal(SIGABRT, SIG_DFL);
  saved_->abort = handler == SIG_ERR ? SIG_DFL : handler;
  std::signal(SIGABRT, saved_->abort);
}

SignalScope::~SignalScope() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) std::signal(kEndingSignals[i], saved_->handlers[i]);
  std::signal(SIGABRT, saved_->abort);
  delete saved_;
}

namespace {

// The job of the children: its one handle, which nothing inherits, is closed by the system
// when this process ends however it ends, and that ends every process in it.
HANDLE childjob() {
  static const HANDLE job = [] {
    HANDLE made = ::CreateJobObjectA(nullptr, nullptr);
    if (!made) return made;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      ::CloseHandle(made);
      made = nullptr;
    }
    return made;
  }();
  return job;
}

}  // namespace

std::optional<int> spawnwait(const std::string& program, const std::string& cmdline, const std::string& errorfile) {
  std::string application = program;
  std::size_t sep = lastpathsep(application);
  if (application.find('.', sep == std::string::npos ? 0 : sep) == std::string::npos) application += ".exe";
  std::string line = cmdline;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  HANDLE errors = INVALID_HANDLE_VALUE;
  if (!errorfile.empty()) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    errors = ::CreateFileA(errorfile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (errors == INVALID_HANDLE_VALUE) return std::nullopt;
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errors;
  }
  PROCESS_INFORMATION process{};
  // Started held, so that it is in the job before it runs a single instruction.
  bool started = ::CreateProcessA(application.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                  nullptr, &startup, &process);
  if (errors != INVALID_HANDLE_VALUE) ::CloseHandle(errors);
  if (!started) return std::nullopt;
  // A system that puts no process in two jobs (before Windows 8) leaves it out when this one
  // is in a job already: it then runs on as before.
  if (HANDLE job = childjob()) ::AssignProcessToJobObject(job, process.hProcess);
  ::ResumeThread(process.hThread);
  runningchild.store(process.hProcess);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  runningchild.store(nullptr);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

namespace {

constexpr const char* kHoldFile = kHoldFileName;
constexpr const char* kPrivatePrefix = "hc05";

// A name `makeprivatedir` gives: the prefix and a number of up to six digits.
bool privatename(std::string_view name) {
  if (!name.starts_with(kPrivatePrefix)) return false;
  std::string_view number = name.substr(std::strlen(kPrivatePrefix));
  return !number.empty() && number.size() <= 6 &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> makeprivatedir(const std::string& parent) {
  std::string base = parent.empty() ? "." : parent;
  if (!ispathsep(base.back())) base += '\\';
  std::random_device seed;
  std::mt19937 gen(seed() ^ ::GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = base + kPrivatePrefix + std::to_string(gen() % 1000000);
    if (::CreateDirectoryA(name.c_str(), nullptr)) return name;  // fails when it exists: exclusive
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

bool removedir(const std::string& path) { return ::RemoveDirectoryA(path.c_str()) != 0; }

// The hold is the lock file open and shared with no one: made that way in one step, so that
// no other run ever opens it while this process lives.
bool DirHold::take(const std::string& dir) {
  release();
  path_ = dir + '\\' + kHoldFile;
  HANDLE file = ::CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    path_.clear();
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

void DirHold::release() {
  if (handle_ == kNone) return;
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
  ::DeleteFileA(path_.c_str());
}

bool heldprivatedir(const std::string& dir) {
  // The holder shares the file with no one: an open fails while it lives.
  HANDLE file = ::CreateFileA((dir + '\\' + kHoldFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

void removeabandoneddirs(const std::string& parent) {
  std::string base = parent.empty() ? "." : parent;
  if (!ispathsep(base.back())) base += '\\';
  std::vector<std::string> dirs;
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA((base + kPrivatePrefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        privatename(found.cFileName))
      dirs.push_back(base + found.cFileName);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  for (const std::string& dir : dirs) {
    std::string lock = dir + '\\' + kHoldFile;
    // Opened shared with no one: it fails while the holder lives (a sharing violation), and
    // once opened no other run takes it meanwhile.
    HANDLE held = ::CreateFileA(lock.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (held == INVALID_HANDLE_VALUE) continue;
    HANDLE inside = ::FindFirstFileA((dir + "\\*").c_str(), &found);
    if (inside != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::strcmp(found.cFileName, kHoldFile) != 0)
          ::DeleteFileA((dir + '\\' + found.cFileName).c_str());
      } while (::FindNextFileA(inside, &found));
      ::FindClose(inside);
    }
    ::CloseHandle(held);
    ::DeleteFileA(lock.c_str());
    ::RemoveDirectoryA(dir.c_str());
  }
}

namespace {

// The names the system keeps for devices in every folder, with any extension: NUL, CON,
// PRN, AUX, COM1 to COM9, LPT1 to LPT9.
bool devicename(const std::string& path) {
  std::size_t sep = lastpathsep(path);
  std::string name = path.substr(sep == std::string::npos ? 0 : sep + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX") return true;
  return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) && name[3] >= '1' &&
         name[3] <= '9';
}

}  // namespace

PathKind pathkind(const std::string& path) {
  if (devicename(path)) return PathKind::other;
  DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::other;
  return PathKind::file;
}

// Volume serial number and file index of an existing file or directory.
std::optional<FileId> fileid(const std::string& path) {
  HANDLE handle = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = ::GetFileInformationByHandle(handle, &info) != 0;
  ::CloseHandle(handle);
  if (!ok) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool samefile(const std::string& a, const std::string& b) {
  auto first = fileid(a);
  if (!first) return false;
  auto second = fileid(b);
  return second && *first == *second;
}

std::FILE* createnewfile(const std::string& path, bool binary) {
  int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_NOINHERIT | (binary ? _O_BINARY : _O_TEXT),
                   _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = ::_fdopen(fd, binary ? "wb" : "w");
  if (!file) {
    int error = errno;
    ::_close(fd);
    ::_unlink(path.c_str());
    errno = error;
  }
  return file;
}

bool replacefile(const std::string& from, const std::string& to) {
  if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: errno = EACCES; break;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    default: errno = EIO; break;
  }
  return false;
}

bool writable(const std::string& path) { return ::_access(path.c_str(), 2) == 0; }

// The file systems of Windows take names of 255 characters.
std::size_t longestname(const std::string&) { return 255; }

void closeandremove(int fd, const char* path) {
  // An open file cannot be removed here: close it first.
  if (fd >= 0) ::_close(fd);
  ::DeleteFileA(path);
}

void closeandreplace(int fd, const char* from, const char* to) {
  if (fd >= 0) ::_close(fd);
  ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);
}

void prepareheap(std::size_t) {}

void* bigblock(std::size_t bytes) {
  void* block = std::calloc(bytes ? bytes : 1, 1);
  if (!block) throw std::bad_alloc();
  return block;
}

void freebigblock(void* block, std::size_t) { std::free(block); }

}  // namespace support
