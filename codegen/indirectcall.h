// Calls through a function pointer. The callee is not known, so no argument can be stored
// into its frame: only a first argument that arrives in registers (A, or X:A, as for a direct
// call) is passed, and the result must come back in registers. The pointer goes to c_h:X and
// the run-time routine c_call (or c_callw for a two-byte argument) jumps there
// (runtime/CONTRACT.md).
#pragma once

#include <optional>

#include "codegen/context.h"
#include "codegen/operand.h"

namespace cg05 {

// The call `node` (operator 105 or 169) whose callee is an indirection; nothing when the
// callee is something else or the code cannot be made with the registers free. A call
// with arguments it cannot pass, or a result in memory, is "invalid indirect call".
std::optional<OperandDesc> indirectcall(CgContext& ctx, const GenNode& node, unsigned& regs);

}  // namespace cg05
