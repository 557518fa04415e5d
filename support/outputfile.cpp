// The output file: a new file beside the target renamed over it on success, the checked
// writes, and the registry that the handler of the ending signals empties.
#include "support/outputfile.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "support/process.h"

namespace support {

namespace {

// The new files of the outputs open now, for the interrupt handler. A slot's names are copied
// before its pointer is published and unpublished before they change. An error file's slot
// keeps its messages: the handler puts the new file in place of `finals` once a message was
// written to it, else removes it and the old file `olds` (empty: none to remove).
constexpr int kSlots = 16;
std::string slotnames[kSlots], slotfinals[kSlots], slotolds[kSlots];
std::atomic<const char*> published[kSlots];
std::atomic<int> slotfds[kSlots];
std::atomic<bool> slotkeep[kSlots], slotwritten[kSlots];
static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the interrupt handler reads the slots");

int publish(const std::string& path, int fd, bool keep, const std::string& target, const std::string& old) {
  for (int i = 0; i < kSlots; ++i) {
    if (published[i].load()) continue;
    slotnames[i] = path;
    slotfinals[i] = target;
    slotolds[i] = old;
    slotfds[i].store(fd);
    slotkeep[i].store(keep);
    slotwritten[i].store(false);
    published[i].store(slotnames[i].c_str());
    return i;
  }
  return -1;
}

void unpublish(int& slot) {
  if (slot >= 0) published[slot].store(nullptr);
  slot = -1;
}

void oninterruptsignal(int signal) {
  removeopenoutputs();
  std::_Exit(signalstatus(signal));
}

std::string reasontext(int error) { return std::strerror(error ? error : EIO); }

bool islink(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error);
}

// The file a symbolic link leads to (`landing`), so that the new contents go there and the
// link stays a link, also where that file is not made yet; nothing when the link leads into
// /proc or /dev (/dev/stdout names an open descriptor, not a file) or to something other than
// a regular file: that target is written in place, never replaced.
std::optional<std::string> linktarget(const std::string& path) {
  std::string text = landing(path);
  if (text.starts_with("/proc/") || text.starts_with("/dev/")) return std::nullopt;
  PathKind kind = pathkind(text);
  if (kind != PathKind::file && kind != PathKind::missing) return std::nullopt;
  return text;
}

// What a new file's name adds to the target's: ".tmp" and six letters or digits.
constexpr std::size_t kNewSuffix = 10;

// A name beside `path` that nothing uses yet, created: the target's name and the suffix, the
// name cut short where the two together would be longer than the folder takes.
std::FILE* createbeside(const std::string& path, bool binary, std::string& made) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::size_t sep = lastpathsep(path);
  std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
  std::string stem = path.substr(folder.size());
  std::size_t longest = longestname(folder);
  if (stem.size() > longest) {
    // Too long for the system: the target could never take the new file's place.
    errno = ENAMETOOLONG;
    return nullptr;
  }
  if (stem.size() + kNewSuffix > longest) stem.resize(longest > kNewSuffix ? longest - kNewSuffix : 0);
  std::random_device seed;
  std::mt19937 gen(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder + stem + ".tmp";
    for (int i = 0; i < 6; ++i) name += kLetters[gen() % (sizeof kLetters - 1)];
    errno = 0;
    if (std::FILE* file = createnewfile(name, binary)) {
      made = name;
      return file;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& target, bool binary, const std::vector<std::string>& inputs) {
  return openas(target, binary, inputs, false);
}

bool OutputFile::openmessages(const std::string& target, const std::vector<std::string>& inputs) {
  return openas(target, false, inputs, true);
}

bool OutputFile::openas(const std::string& target, bool binary, const std::vector<std::string>& inputs, bool keep) {
  discard();
  failure_ = Failure::none;
  reason_.clear();
  target_ = target;
  inputs_ = inputs;
  keep_ = keep;
  messages_.clear();
  PathKind kind = pathkind(target);
  if (kind == PathKind::directory) {
    failure_ = Failure::folder;
    reason_ = reasontext(EISDIR);
    return false;
  }
  // A name whose links lead round in a loop (or further than the system follows) names no file
  // to write: written "through" it, one of the links would become a file.
  std::error_code loop;
  (void)std::filesystem::status(target, loop);
  if (loop == std::errc::too_many_symbolic_link_levels) {
    failure_ = Failure::create;
    reason_ = loop.message();
    return false;
  }
  for (const std::string& input : inputs_)
    if (kind == PathKind::file && samefile(target, input)) {
      failure_ = Failure::input;
      reason_ = input;
      return false;
    }
  std::optional<std::string> real;
  if (islink(target)) real = linktarget(target);
  if (kind == PathKind::other || (islink(target) && !real)) {
    // A device, or a link to one, is written in place.
    errno = 0;
    file_ = std::fopen(target.c_str(), binary ? "wb" : "w");
    if (!file_) {
      fail(Failure::create, errno);
      return false;
    }
    owned_ = true;
    path_ = final_ = target;
    return true;
  }
  final_ = real ? *real : target;
  if (kind == PathKind::file && isprogram(final_)) {
    failure_ = Failure::program;
    reason_ = kProgramReason;
    return false;
  }
  if (kind == PathKind::file && !writable(final_)) {
    fail(Failure::create, EACCES);
    return false;
  }
  // The new file is named for the signal handler as soon as it exists.
  SignalHold hold;
  file_ = createbeside(final_, binary, path_);
  if (!file_) {
    fail(Failure::create, errno);
    return false;
  }
  owned_ = true;
  // An error file's messages reach the new file as they are written, for the handler.
  if (keep) std::setvbuf(file_, nullptr, _IONBF, 0);
  std::string old = keep && kind == PathKind::file && !islink(target) ? target : std::string();
  slot_ = publish(path_, fileno(file_), keep, final_, old);
  return true;
}

void OutputFile::openstdout() {
  discard();
  failure_ = Failure::none;
  reason_.clear();
  // No name: nothing on disk is ever replaced or removed for it.
  target_ = path_ = final_ = "";
  inputs_.clear();
  file_ = stdout;
  owned_ = false;
}

void OutputFile::addinput(const std::string& path) { inputs_.push_back(path); }

bool OutputFile::is(const std::string& path) const { return !target_.empty() && samefile(target_, path); }

void OutputFile::fail(Failure failure, int error) {
  if (failure_ != Failure::none) return;
  failure_ = failure;
  reason_ = reasontext(error);
}

void OutputFile::write(std::string_view bytes) {
  if (keep_) messages_.append(bytes);
  if (!file_ || failed() || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(Failure::write, errno);
  else if (keep_ && slot_ >= 0) slotwritten[slot_].store(true);
}

void OutputFile::print(const char* format, ...) {
  char small[256];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof small) {
    va_end(again);
    write(std::string_view(small, static_cast<std::size_t>(n)));
    return;
  }
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.pop_back();
  write(text);
}

void OutputFile::release() {
  unpublish(slot_);
  if (file_ && owned_) std::fclose(file_);
  file_ = nullptr;
  owned_ = false;
}

bool OutputFile::commit() {
  if (!file_) return false;
  errno = 0;
  if (std::fflush(file_) != 0 || std::ferror(file_)) fail(Failure::write, errno);
  if (!owned_) {
    // Standard output stays open; a later run in the same process starts with its error clear.
    std::clearerr(file_);
    file_ = nullptr;
    return !failed();
  }
  // From here the new file is put in place or removed before a signal is taken.
  SignalHold hold;
  unpublish(slot_);
  errno = 0;
  if (std::fclose(file_) != 0) fail(Failure::write, errno);
  file_ = nullptr;
  owned_ = false;
  bool device = path_ == final_;
  if (!failed() && !device) {
    for (const std::string& input : inputs_)
      if (samefile(final_, input)) {
        failure_ = Failure::input;
        reason_ = input;
        break;
      }
  }
  if (!failed() && !device) {
    errno = 0;
    if (!replacefile(path_, final_)) fail(Failure::write, errno);
  }
  if (failed() && !device) std::remove(path_.c_str());
  path_.clear();
  return !failed();
}

void OutputFile::discard() {
  SignalHold hold;  // the new file unnamed for the handler is removed before a signal is taken
  bool device = path_ == final_;
  bool made = file_ && owned_ && !device;
  release();
  if (made) std::remove(path_.c_str());
  path_.clear();
}

void OutputFile::abandon() {
  bool input = failure_ == Failure::input || failure_ == Failure::program;
  for (const std::string& path : inputs_) input = input || samefile(target_, path);
  discard();
  if (!input && !target_.empty()) removeoldoutput(target_);
}

void removeoldoutput(const std::string& path) {
  // Never a link: it may lead anywhere (/dev/stdout); never a program.
  if (pathkind(path) == PathKind::file && !islink(path) && !isprogram(path)) std::remove(path.c_str());
}

void removeopenoutputs() {
  for (int i = 0; i < kSlots; ++i) {
    const char* name = published[i].load();
    if (!name) continue;
    if (!slotkeep[i].load()) {
      closeandremove(slotfds[i].load(), name);
    } else if (slotwritten[i].load()) {
      closeandreplace(slotfds[i].load(), name, slotfinals[i].c_str());
    } else {
      closeandremove(slotfds[i].load(), name);
      if (!slotolds[i].empty()) closeandremove(-1, slotolds[i].c_str());
    }
  }
}

void removeoninterrupt() {
  oninterrupt(oninterruptsignal);
  onabort(removeopenoutputs);
}

}  // namespace support
