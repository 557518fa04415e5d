// Position blocks: command blocks bound to a source position, run when the program reaches a
// line there (posblocks.cpp). The part owns their list, ascending by number; the debugger
// reaches it by `Debugger::posblocks`.
#pragma once

#include <cstdint>
#include <list>
#include <string>

namespace kiv {

class Debugger;
struct PosSpec;
struct DebugRecord;
struct FileRecord;
struct FuncRecord;

class PosBlocks {
 public:
  explicit PosBlocks(Debugger& d) : d(d) {}
  PosBlocks(const PosBlocks&) = delete;
  PosBlocks& operator=(const PosBlocks&) = delete;

  // A block at a position, with the smallest number not in use; 0 (after the position's
  // message) when the position does not resolve.
  int add(const PosSpec& spec, const std::string& block);
  // Removes the block of that number, or every block for -1; false when none went.
  bool remove(int number);
  // Runs the blocks whose position holds the line record reached, in number order.
  void run(const DebugRecord& at);
  bool empty() const { return blocks.empty(); }

 private:
  struct Block {
    int number = 0;
    bool on = true;
    const FileRecord* file = nullptr;
    const FuncRecord* func = nullptr;
    std::uint32_t first = 0, last = 0;
    std::string block;
  };

  Debugger& d;
  std::list<Block> blocks;
};

}  // namespace kiv
