// The calls that #asm text makes. A jsr, bsr or jmp in #asm text (a #asm block or _asm()) to
// a C function or a run-time routine ("_f", "c_f") is a call as the call graph counts it: the
// linker lays the callee's frame above its caller's only where an edge says that one calls
// the other. Text inside a function calls from that function; top-level text is code outside
// the call graph (an assembly routine, an interrupt handler), whose callee is taken as one
// that can run at any moment, as a function whose address is taken: its frame shares no byte.
// A call of main is the start-up code's. A call of the function itself is an edge from it to
// itself, which the linker refuses where the function has a frame: only a call of itself in C
// saves the frame around it. The text itself is written unchanged.
#pragma once

#include <string>
#include <string_view>

#include "codegen/context.h"

namespace cg05 {

// The name that a line of assembly calls or jumps to, when it is a C function's or a run-time
// routine's; empty for any other line (an indexed or computed operand, a local label).
std::string asmcallee(std::string_view line);

// The call-graph lines (in the output formatter's language) of the calls that the complete
// lines of `text` make, each noted for the unit's own checks: from the function being
// compiled when `infunction`, else from outside the call graph. Nothing under -gnsh, whose
// frames the linker does not lay out.
std::string asmcalledges(CgContext& ctx, std::string_view text, bool infunction);

}  // namespace cg05
