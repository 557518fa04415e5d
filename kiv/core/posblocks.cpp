// Position blocks: command blocks bound to a source position (a file, a function and a line
// range), run when the program reaches a line there. No command makes one; the list is for
// callers that bind blocks to positions, and a load empties it.
#include "kiv/core/debugger.h"

namespace kiv {

using D = Debugger;

// A block at a position, with the smallest number not in use; 0 (after the position's
// message) when the position does not resolve.
int D::addposblock(const PosSpec& spec, const std::string& block) {
  PosBlock b;
  if (!resolveposition(spec, false, false, b.file, b.func, b.first, b.last)) return 0;
  b.block = block;
  int number = 1;
  auto at = posblocks.begin();
  while (at != posblocks.end() && at->number == number) ++at, ++number;
  b.number = number;
  posblocks.insert(at, std::move(b));
  return number;
}

// Removes the block of that number, or every block for -1; false when none went.
bool D::rmposblock(int number) {
  return std::erase_if(posblocks, [&](const PosBlock& b) { return number == -1 || b.number == number; }) != 0;
}

// Runs the blocks whose position holds the line record reached, in number order.
void D::runposblocks(const DebugRecord& at) {
  std::vector<std::string> due;
  for (const PosBlock& b : posblocks)
    if (b.on && (!b.file || b.file->name == at.text) && (!b.func || !at.func || b.func == at.func) &&
        (b.first == 0 || (at.line >= b.first && at.line <= b.last)))
      due.push_back(b.block);
  for (const std::string& block : due) doblock(block.c_str(), 1);
}

}  // namespace kiv
