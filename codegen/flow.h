// The flow graph of one function: blocks, each under a label, holding straight code, branches,
// jumps and returns. Branch shortening lays the blocks out by their estimated sizes and,
// until nothing changes, turns long branches whose target is in reach into short ones, drops
// branches to the next instruction, and inverts a conditional branch over a jump to the
// instruction after that jump. `emitflow` writes the graph through the output layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/context.h"

namespace cg05 {

// Kinds of a flow item besides the branch codes: the return and the plain jump by their jump
// records' codes, the short jump by its short code, the others the generator's own.
enum FlowKind : std::uint8_t {
  kFlowCode = 160, kFlowEmpty = 161, kFlowFall = 162, kFlowLabelOperand = 163, kFlowReturn = ir::kRReturn,
  kFlowJump = ir::kRJump, kFlowShortJump = 158,
};

struct FlowItem {
  std::uint8_t kind = kFlowCode;  // FlowKind or a branch code (short or long)
  int size = 0;
  int target = -1;                // block index of a branch or jump
  std::string text;               // the code of a kFlowCode item, in the output layer's form
  long line = 0;                  // the source line of a statement's code, for -l listings
};

struct FlowBlock {
  std::string label;              // the label's name as emit spells it (">" and octal digits)
  int uses = 0;
  bool reachable = true;
  std::int32_t address = 0;
  std::vector<FlowItem> items;
  bool entry = false;             // reached from outside (a user label, or the function's entry)
  long line = 0;                  // the source line where the label stands (-v comments)
};

struct FlowGraph {
  std::vector<FlowBlock> blocks;  // in the order of their definitions
  std::vector<int> order;         // the order they are written in (empty: as defined)
  int epilogue = 1;               // size of the return text
  int endblock = -1;              // a block the optimizer must leave the jumps to alone
  std::vector<int> written() const;
};

// Jump threading and placement from the entry block and every entry label: a jump to a block
// that begins with an unconditional jump goes to the final target; an unconditional jump to a
// block not yet placed becomes a fall into it, the block moved in line behind; blocks never
// reached are not written.
void marklabels(FlowGraph& graph);

// Whether a short branch at `here` reaches `target` (a known, non-zero address).
bool isshort(std::int32_t target, std::int32_t here);
// Shortens the branches; returns the size of the function. Where the epilogue is longer than
// a jump, returns are merged: one of two becomes a jump to the other (a return that is given a
// label of its own for it stands in a new block with an empty label, named by the caller).
std::int32_t shortenbr(FlowGraph& graph);
// Writes the blocks: label lines of used labels (with -v a comment of the label's line and
// offset), code, branches with their mnemonics (the forms for the optimizer, or with -no plain
// branches and jumps), and `returntext` at returns. With -l each statement's code is preceded
// by its source lines not listed yet.
void emitflow(CgContext& ctx, const FlowGraph& graph, const std::string& returntext);

// With -l: a .source line that lists the C source up to `last` (from `first`, or with -f from
// the line after the last one listed) in the assembler's listing, unless it was listed.
void listsource(CgContext& ctx, long first, long last);

}  // namespace cg05
