// Calls of builtin functions (declared with the builtin space): written in line, as a macro
// of the run-time library's macro.h05 named like the function, or for a few names as the
// instructions themselves.
#pragma once

#include <optional>
#include <string>

#include "codegen/context.h"
#include "codegen/operand.h"

namespace cg05 {

// The call `node` (operator 105 or 169) of a builtin function. Nothing when the builtin cannot
// be written here and is to be called as a function; else its result, in A (a builtin
// reported as wrong gives its result there too, with nothing written).
std::optional<OperandDesc> genbuiltin(CgContext& ctx, const GenNode& node, unsigned& regs);

// Inline text with arguments (operator 180): the arguments evaluated as a builtin's, the text
// written as a line of its own with "%1" to "%9" replaced by them and "%%" by '%'. Nothing
// when an argument cannot be evaluated with the registers free.
std::optional<OperandDesc> genasmargs(CgContext& ctx, const GenNode& node, unsigned& regs);

// #asm text inside a function: "$N" starts a new local label and "$L" writes the current one,
// made at its first use, so that the text can branch within itself.
std::string asmlocals(CgContext& ctx, const std::string& text);

// The text of _asm (operators 113 and 180) into the code buffer, a line at a time.
void inlinetext(CgContext& ctx, const std::string& text);

}  // namespace cg05
