// Swap-file calls over the C runtime's low-level file interface.
#include "kiv/base/swapfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#define KIV_OPEN _open
#define KIV_CLOSE _close
#define KIV_LSEEK _lseek
#define KIV_READ _read
#define KIV_WRITE _write
#define KIV_GETPID _getpid
// Without _O_BINARY the Windows runtime would translate newlines, and stored bytes would no longer
// match their offsets.
#define KIV_FLAGS (_O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY)
#define KIV_MODE (_S_IREAD | _S_IWRITE)
#else
#include <unistd.h>
#define KIV_OPEN ::open
#define KIV_CLOSE ::close
#define KIV_LSEEK ::lseek
#define KIV_READ ::read
#define KIV_WRITE ::write
#define KIV_GETPID ::getpid
#define KIV_FLAGS (O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW)
#define KIV_MODE (S_IRUSR | S_IWUSR)
#endif

namespace kiv {

SwapFile::~SwapFile() { closeandremove(); }

bool SwapFile::create(const std::string& name) {
  // An earlier file goes first, so an object holds at most one descriptor; it is lost even when
  // the new creation fails.
  closeandremove();
  fd_ = KIV_OPEN(name.c_str(), KIV_FLAGS, KIV_MODE);
  if (fd_ < 0) return false;
  // Kept only on success, so closeandremove never deletes a file that already existed.
  name_ = name;
  return true;
}

bool SwapFile::seek(std::uint32_t offset) {
  return fd_ >= 0 && KIV_LSEEK(fd_, static_cast<long>(offset), SEEK_SET) == static_cast<long>(offset);
}

std::size_t SwapFile::read(std::uint8_t* data, std::size_t count) {
  if (fd_ < 0) return 0;
  auto n = KIV_READ(fd_, data, static_cast<unsigned>(count));
  // End of file and a failed read both give 0; a short count is passed on for the caller to check.
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t SwapFile::write(const std::uint8_t* data, std::size_t count) {
  if (fd_ < 0) return 0;
  auto n = KIV_WRITE(fd_, data, static_cast<unsigned>(count));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void SwapFile::closeandremove() {
  if (fd_ < 0) return;
  // Closed before the removal, since Windows does not delete a file still open through this
  // descriptor.
  KIV_CLOSE(fd_);
  fd_ = -1;
  // After removename the name is empty, and closing was all that remained to do.
  if (!name_.empty()) std::remove(name_.c_str());
  name_.clear();
}

bool SwapFile::removename() {
#ifdef _WIN32
  return false;
#else
  if (fd_ < 0 || name_.empty() || ::unlink(name_.c_str()) != 0) return false;
  name_.clear();  // a later file of that name is another's
  return true;
#endif
}

std::string hostprocessid() { return std::to_string(static_cast<long>(KIV_GETPID())); }

}  // namespace kiv
