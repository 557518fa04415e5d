// Recursion with static frames. A function's frame has one place in memory, so a function
// that calls itself saves its whole frame (locals, arguments, temporaries) on the run-time
// library's frame stack before the call and takes it back after it (c_fpush and c_fpop,
// runtime/CONTRACT.md). The arguments of such a call are first evaluated into a staging area
// at the end of the frame's argument bytes, so that no argument reads a parameter that another
// has already replaced, and then moved into place. A structure result comes back past the
// staging area, in bytes that c_fpop does not restore (FRAME.LR), and is copied from there
// into a frame temporary, where a further self-call saves it with the frame. A cycle through
// other functions, or back into a function through a call through a pointer (which may reach
// every function whose address the unit takes), cannot be made safe this way: it is reported
// at the end of the unit. (cp05 refuses the address of a local of a function that calls
// itself handed on: parser/recursion.cpp.)
#pragma once

#include <optional>
#include <string>

#include "codegen/context.h"
#include "codegen/operand.h"

namespace cg05 {

// The call `node` of the function being compiled, by itself: the frame saved, the arguments
// staged, the call, the frame restored; the result where the call leaves it.
std::optional<OperandDesc> selfcall(CgContext& ctx, const GenNode& node, unsigned& regs);

// Remembers the call-graph edge from `caller` to `callee` for the check at the end of the unit.
void notecall(CgContext& ctx, const std::string& caller, const std::string& callee);

// Remembers that `caller` calls through a pointer, and that the unit takes the address of
// `function`, for the same check.
void notepointercall(CgContext& ctx, const std::string& caller);
void noteaddress(CgContext& ctx, const std::string& function);

// Reports each function that can reach itself through other functions of the unit or through
// a pointer.
void checkrecursion(CgContext& ctx);

}  // namespace cg05
