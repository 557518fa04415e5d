// The operating-system side of the simulator's swap file: exclusive creation, positioned
// reads and writes, removal, and the host's process id that names the file.
//
// The file is created with O_EXCL so that a planted file or link of the same name is never
// opened; both the POSIX and the Windows C runtime offer these calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kiv {

class SwapFile {
 public:
  SwapFile() = default;
  ~SwapFile();
  SwapFile(const SwapFile&) = delete;
  SwapFile& operator=(const SwapFile&) = delete;

  // Creates a new file for reading and writing; false when it exists or cannot be made.
  bool create(const std::string& name);
  bool isopen() const { return fd_ >= 0; }
  bool seek(std::uint32_t offset);
  std::size_t read(std::uint8_t* data, std::size_t count);
  std::size_t write(const std::uint8_t* data, std::size_t count);
  // Closes the file and removes it when it was made here.
  void closeandremove();
  // Removes the file's name while the file stays open, so that no file is left behind however
  // the process ends (a signal that kills it too); false where an open file cannot lose its
  // name (Windows), the file then being removed when it is closed.
  bool removename();

 private:
  int fd_ = -1;
  std::string name_;
};

// The decimal process id of this process.
std::string hostprocessid();

}  // namespace kiv
