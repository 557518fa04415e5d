// Statements into the flow graph: an expression statement becomes a code item, a conditional
// jump the code of its comparison and a branch item, an unconditional jump a jump item.
#pragma once

#include <cstdint>

#include "codegen/context.h"
#include "codegen/flow.h"

namespace cg05 {

// An expression statement appended to `block`. False when it cannot be evaluated.
bool genexpr(CgContext& ctx, FlowGraph& graph, int block, const GenNode& tree);

// A jump to block `target` when `left` relates to `right` by `kind` (a long branch code):
// the comparison's code and the branch, or a jump, or nothing when the outcome is known.
bool genjump(CgContext& ctx, FlowGraph& graph, int block, std::uint8_t kind, const GenNode& left, const GenNode& right, int target);

// An unconditional jump to block `target`.
void genbranch(FlowGraph& graph, int block, int target);

}  // namespace cg05
