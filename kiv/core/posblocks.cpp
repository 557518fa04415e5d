// Position blocks: command blocks bound to a source position (a file, a function and a line
// range), run when the program reaches a line there. No command makes one; the list is for
// callers that bind blocks to positions, and a load empties it.
#include "kiv/core/posblocks.h"

#include "kiv/core/debugger.h"

namespace kiv {

int PosBlocks::add(const PosSpec& spec, const std::string& block) {
  Block b;
  if (!d.resolveposition(spec, false, false, b.file, b.func, b.first, b.last)) return 0;
  b.block = block;
  int number = 1;
  auto at = blocks.begin();
  while (at != blocks.end() && at->number == number) ++at, ++number;
  b.number = number;
  blocks.insert(at, std::move(b));
  return number;
}

bool PosBlocks::remove(int number) {
  return std::erase_if(blocks, [&](const Block& b) { return number == -1 || b.number == number; }) != 0;
}

void PosBlocks::run(const DebugRecord& at) {
  std::vector<std::string> due;
  for (const Block& b : blocks)
    if (b.on && (!b.file || b.file->name == at.text) && (!b.func || !at.func || b.func == at.func) &&
        (b.first == 0 || (at.line >= b.first && at.line <= b.last)))
      due.push_back(b.block);
  for (const std::string& block : due) d.doblock(block.c_str(), 1);
}

}  // namespace kiv
