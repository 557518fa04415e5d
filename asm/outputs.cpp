// Registry of the files being written and the interrupt handler that removes them.
#include "asm/outputs.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/process.h"

namespace ca05 {

namespace {

constexpr int kSlots = 4;
constexpr std::size_t kPathMax = 1024;

// Process-wide by nature: a signal handler has no other way to find the names.
char slots[kSlots][kPathMax];
std::atomic<bool> used[kSlots];

void oninterruptsignal(int) {
  for (int i = 0; i < kSlots; ++i)
    if (used[i].load()) std::remove(slots[i]);
  std::_Exit(2);
}

}  // namespace

void registeroutput(const std::string& path) {
  if (path.size() >= kPathMax) return;
  for (int i = 0; i < kSlots; ++i) {
    if (used[i].load()) continue;
    std::memcpy(slots[i], path.c_str(), path.size() + 1);
    used[i].store(true);
    return;
  }
}

void unregisteroutput(const std::string& path) {
  for (int i = 0; i < kSlots; ++i)
    if (used[i].load() && path == slots[i]) used[i].store(false);
}

void installinterrupt() { support::oninterrupt(oninterruptsignal); }

}  // namespace ca05
