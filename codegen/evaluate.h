// Expression trees into code, for the operators of the template table: leaves become memory,
// frame places or constants; an operator's operands are evaluated, brought where its row
// wants them (A, X:A or A with the register cell, X, the long register) and the row applied;
// an assignment stores its right side by the assignment list.
//
// This is the straight part of operand evaluation: when a row's places are taken, the
// evaluation fails rather than saving a value to a frame temporary.
#pragma once

#include <optional>

#include "codegen/context.h"
#include "codegen/operand.h"

namespace cg05 {

// Evaluates `node`; `regs` holds the free registers and loses those the result occupies.
std::optional<OperandDesc> evaluate(CgContext& ctx, const GenNode& node, unsigned& regs);

// An expression statement: the tree evaluated for its effect. False when it cannot be.
bool genstatement(CgContext& ctx, const GenNode& tree);

}  // namespace cg05
