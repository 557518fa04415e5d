// Page cache misses, victim choice, the swap file and the wider accessors.
#include "kiv/base/memory.h"

#include <algorithm>
#include <cstdlib>

#include "kiv/base/messages.h"
#include "kiv/base/services.h"

namespace kiv {
namespace {

// Longest swap-file name accepted (the Windows path limit less its terminator).
constexpr std::size_t kMaxSwapName = 259;
// Ten names are tried in all: the plain one first, then "-1" to "-9".
constexpr int kSwapRetries = 9;  // other names tried when the first is taken

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

TargetMemory::TargetMemory(CoreServices& services) : services_(services) {
  for (int i = 0; i < framecount; ++i) frames_.push_back(std::make_unique<MemPage>());
}

TargetMemory::~TargetMemory() = default;

void TargetMemory::initswap() {
  // State 0 alone frees a frame, since pickframe looks at nothing else first; old data and stamps
  // may stay.
  for (auto& frame : frames_) frame->state = 0;
  map_.fill(nullptr);
  pagetable_.clear();
  written_.clear();
  std::string name;
  if (const char* temp = std::getenv("TEMP"); temp && *temp) {
    name = temp;
    if (name.back() != '\\' && name.back() != '/') name += kSeparator;
  }
  // A file left by a killed earlier run under the same process id is never opened or
  // removed: the next free name "<pid>-1.kiv" ... "<pid>-9.kiv" is taken instead.
  const std::string stem = name + services_.processidtext();
  name = stem + ".kiv";
  // create is tested before the retry count, so "-9", built when tries is 9, still gets its
  // attempt. An overlong name ends the loop without being created.
  for (int tries = 1; name.size() <= kMaxSwapName && !swap_.create(name) && tries <= kSwapRetries; ++tries)
    name = stem + "-" + std::to_string(tries) + ".kiv";
  swapname_ = name;
  if (!swap_.isopen()) {
    services_.puterror(msgtext(msgcantopen) + name + "\n");
    goresident();
  }
}

void TargetMemory::closeswap() { swap_.closeandremove(); }

void TargetMemory::goresident() {
  resident_ = true;
  while (frames_.size() < pagecount) frames_.push_back(std::make_unique<MemPage>());
}

// Returns a frame the caller must fill, mark and map.
MemPage& TargetMemory::pickframe() {
  for (auto& frame : frames_)
    if (frame->state == 0) return *frame;
  // Getpage stamps a frame at each lookup from a rising counter, so the smallest stamp is the
  // least recently used.
  auto victim = std::min_element(frames_.begin(), frames_.end(),
                                 [](const auto& a, const auto& b) { return a->stamp < b->stamp; });
  MemPage& frame = **victim;
  if (frame.state & 0x02) {
    if (!swap_.seek(frame.offset)) {
      services_.puterror(msgtext(msgseekerror) + " write");
      goresident();
      // The failed victim stays mapped and dirty. The retry finds a free frame, because at most
      // 127 other pages can occupy the 128 frames.
      return pickframe();
    }
    if (swap_.write(frame.data.data(), pagesize) != pagesize) {
      services_.putstrings(msgtext(msgmemoverflow) + " bloc");
      goresident();
      return pickframe();
    }
    std::size_t slot = frame.offset / pagesize;
    // Pages leave in any order, so the vector may grow past slots not yet written.
    if (written_.size() <= slot) written_.resize(slot + 1);
    written_[slot] = frame.data;
  }
  // Without this, getpage would still reach the frame under its old page after the frame is
  // refilled.
  map_[frame.base >> 9] = nullptr;
  return frame;
}

MemPage& TargetMemory::loadpage(std::uint16_t address) {
  auto page = static_cast<std::uint16_t>(address & 0xFE00);
  auto known = std::find(pagetable_.begin(), pagetable_.end(), page);
  // Taken before push_back, which can invalidate the iterator. For a new page it equals the slot
  // about to be added: the third page touched gets slot 2, offset 1024.
  auto index = static_cast<std::uint32_t>(known - pagetable_.begin());
  MemPage& frame = pickframe();
  if (known == pagetable_.end()) {
    pagetable_.push_back(page);
    frame.data.fill(0);
    // A fresh page starts dirty, so its first eviction writes its slot; a later miss then has
    // something to read back.
    frame.state = 3;
  } else if (!swap_.seek(index * pagesize)) {
    services_.puterror(msgtext(msgseekerror) + " read");
    recover(frame, index);
  } else if (swap_.read(frame.data.data(), pagesize) != pagesize) {
    services_.puterror(msgtext(msgreaderror) + " bloc");
    recover(frame, index);
  } else {
    frame.state = 1;
  }
  frame.base = page;
  frame.offset = index * pagesize;
  // Address 0x1234 has page base 0x1200 and map index 9.
  map_[page >> 9] = &frame;
  return frame;
}

// A page the swap file cannot give back: its copy, kept resident from now on.
void TargetMemory::recover(MemPage& frame, std::uint32_t slot) {
  if (slot < written_.size())
    frame.data = written_[slot];
  else
    frame.data.fill(0);
  // Marked dirty because the swap file did not deliver this content.
  frame.state = 3;
  goresident();
}

std::uint32_t TargetMemory::peeklong(std::uint16_t address) {
  std::uint32_t high = peekword(address);
  return high << 16 | peekword(static_cast<std::uint16_t>(address + 2));
}

void TargetMemory::pokelong(std::uint16_t address, std::uint32_t value) {
  pokeword(address, static_cast<std::uint16_t>(value >> 16));
  pokeword(static_cast<std::uint16_t>(address + 2), static_cast<std::uint16_t>(value));
}

void TargetMemory::peekblock(std::uint8_t* destination, std::uint16_t address,
                             std::uint16_t count) {
  // The 16-bit address wraps by itself: after 0xFFFF comes 0x0000.
  for (std::uint16_t i = 0; i < count; ++i) destination[i] = peekbyte(address++);
}

void TargetMemory::pokeblock(std::uint16_t address, const std::uint8_t* source,
                             std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) pokebyte(address++, source[i]);
}

}  // namespace kiv
