// Simulated target memory: 64 KB in 512-byte pages, a cache of page frames, a swap file.
//
// Every plain access (loader, windows, extensions, instruction fetch) goes through the byte
// accessors here; words, longs and blocks are built from bytes, big-endian, and wrap at
// 0xFFFF. A page is found by a direct page-to-frame map, so a resident page costs one
// lookup; a miss takes a free frame or the least recently used one, writing it to the swap
// file when dirty. When the swap file cannot be used, memory stays correct: frames are added
// up to one per page, so nothing needs to leave memory any more, and a page that cannot be
// read back is taken from the copy kept of every page written out.
//
// Reads and writes also run the core's access test when it is switched on; a one-shot skip
// flag lets the run loops fetch an opcode without it. While it is off, the execute step takes
// an instruction's bytes from one lookup of their page (`fetchbytes`).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiv/base/swapfile.h"

namespace kiv {

class CoreServices;

constexpr int pagesize = 512;
constexpr int pagecount = 128;
constexpr int framecount = 124;

enum class PageState : std::uint8_t { free = 0, clean = 1, dirty = 2, fresh = 3 };

struct MemPage {
  std::uint16_t base = 0;
  std::uint32_t offset = 0;  // the page's slot in the swap file
  std::uint8_t state = 0;    // PageState bits: 0x02 is the dirty bit
  std::uint64_t stamp = 0;
  std::array<std::uint8_t, pagesize> data{};
};

// The core's access-breakpoint test, called for (address, kind 1 read or 2 write).
using AccessTest = void (*)(void* user, std::uint16_t address, int kind);

class TargetMemory {
 public:
  explicit TargetMemory(CoreServices& services);
  ~TargetMemory();
  TargetMemory(const TargetMemory&) = delete;
  TargetMemory& operator=(const TargetMemory&) = delete;

  // Names and creates the swap file and marks every frame free.
  void initswap();
  // Closes and deletes the swap file.
  void closeswap();
  // Removes the swap file's name at once where the host allows it (`SwapFile::removename`):
  // a process that may be killed leaves no swap file behind.
  bool hideswap() { return swap_.removename(); }
  const std::string& swapname() const { return swapname_; }
  // True once memory keeps every page resident (the swap file failed).
  bool resident() const { return resident_; }

  MemPage& getpage(std::uint16_t address) {
    MemPage* frame = map_[address >> 9];
    if (!frame) frame = &loadpage(address);
    frame->stamp = counter_++;
    return *frame;
  }

  std::uint8_t peekbyte(std::uint16_t address) {
    // The skip flag is read only while the tests are on: a loop that sets it before every
    // instruction leaves it set for the next one while they are off.
    if (accesson) [[unlikely]] {
      if (skiponce)
        skiponce = false;
      else
        accesstest(accessuser, address, 1);
    }
    return getpage(address).data[address & 0x1FF];
  }
  // The bytes from the address to the end of its page, for an instruction fetch that reads
  // up to three bytes there: one lookup, one use of the page (the reads after it in the same
  // page would leave the pages' order of use as it is). Nothing while the access tests are
  // on (each byte is tested), where three bytes would cross into the next page, or when the
  // page is not in a frame (the byte accessors then read them).
  const std::uint8_t* fetchbytes(std::uint16_t address) {
    MemPage* frame = map_[address >> 9];
    if (accesson || (address & 0x1FF) > 0x1FD || !frame) [[unlikely]]
      return nullptr;
    frame->stamp = counter_++;
    return &frame->data[address & 0x1FF];
  }
  // The same for `count` bytes that a reader takes at once (the source-level loop keeps the
  // bytes of a call's arguments): none where they would cross into the next page.
  const std::uint8_t* readbytes(std::uint16_t address, std::uint16_t count) {
    MemPage* frame = map_[address >> 9];
    if (accesson || (address & 0x1FF) + count > pagesize || !frame) [[unlikely]]
      return nullptr;
    frame->stamp = counter_++;
    return &frame->data[address & 0x1FF];
  }
  void pokebyte(std::uint16_t address, std::uint8_t value) {
    MemPage& page = getpage(address);
    page.state |= 0x02;
    page.data[address & 0x1FF] = value;
    if (accesson) accesstest(accessuser, address, 2);
  }
  std::uint16_t peekword(std::uint16_t address) {
    std::uint16_t high = peekbyte(address);
    return static_cast<std::uint16_t>(high << 8 | peekbyte(static_cast<std::uint16_t>(address + 1)));
  }
  void pokeword(std::uint16_t address, std::uint16_t value) {
    pokebyte(address, static_cast<std::uint8_t>(value >> 8));
    pokebyte(static_cast<std::uint16_t>(address + 1), static_cast<std::uint8_t>(value));
  }
  std::uint32_t peeklong(std::uint16_t address);
  void pokelong(std::uint16_t address, std::uint32_t value);
  void peekblock(std::uint8_t* destination, std::uint16_t address, std::uint16_t count);
  void pokeblock(std::uint16_t address, const std::uint8_t* source, std::uint16_t count);

  // Access-test switch, one-shot skip flag (consumed by the next read while the tests are
  // on) and the test itself (owned by the core).
  bool accesson = false;
  bool skiponce = false;
  AccessTest accesstest = nullptr;
  void* accessuser = nullptr;

 private:
  MemPage& loadpage(std::uint16_t address);
  MemPage& pickframe();
  void goresident();
  void recover(MemPage& frame, std::uint32_t slot);

  CoreServices& services_;
  std::vector<std::unique_ptr<MemPage>> frames_;
  std::array<MemPage*, pagecount> map_{};
  std::vector<std::uint16_t> pagetable_;  // page bases in the order first touched
  std::vector<std::array<std::uint8_t, pagesize>> written_;  // by slot: the last page written
  std::uint64_t counter_ = 0;
  SwapFile swap_;
  std::string swapname_;
  bool resident_ = false;
};

}  // namespace kiv
