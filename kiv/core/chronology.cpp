// The chronology: when an extension switches it on, every C function records the times
// (the cycle counter) at which it starts and stops running: entered or resumed after a call
// returns, left or suspended by a call. Each function keeps slots of (start, stop) in blocks
// of ten; the shadow call stack marks them as it pushes and pops frames.
#include "kiv/core/chronology.h"

#include "kiv/core/debugger.h"

namespace kiv {

using D = Debugger;

namespace {

// Blocks kept per function: past that the newest block is written over, so that a long run
// cannot take memory without end.
constexpr std::size_t maxchronblocks = 65536;

std::uint32_t now(D& d) {
  const std::uint32_t* cell = d.core.syms.cells().time;
  return cell ? *cell : 0;
}

// The stop time closes the function's current slot; the next slot opens, in a new block
// after ten.
void stop(FuncRecord& fn, std::uint32_t time) {
  fn.chron.back().out[fn.chronslot] = time;
  if (++fn.chronslot < fn.chron.back().out.size()) return;
  fn.chronslot = 0;
  if (fn.chron.size() < maxchronblocks)
    fn.chron.emplace_back();
  else
    fn.chron.back() = {};
}

void start(FuncRecord& fn, std::uint32_t time) { fn.chron.back().in[fn.chronslot] = time; }

}  // namespace

void Chronology::record(FuncRecord* left, FuncRecord* next) {
  std::uint32_t time = now(d);
  if (left) stop(*left, time);
  if (next) start(*next, time);
}

}  // namespace kiv
