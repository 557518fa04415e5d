// The template language: `expandtmpl` turns a row's text into instructions for the operands
// in place, appending them to the code buffer in the output layer's form (mnemonic bytes, ' '
// for a tab, ';' for a line end) and adding their estimated size to the size counter.
#pragma once

#include <string_view>

#include "codegen/context.h"
#include "codegen/operand.h"

namespace cg05 {

// A node whose row is applied: its operands in place and the class of its result.
struct RowNode {
  OperandDesc left;
  OperandDesc right;
  std::uint8_t nodeclass = 0;
  std::int32_t length = 0;  // bytes of a structure copy
  bool carrytest = false;   // set by a comparison whose condition is the carry
};

// Expands `text` for `node` with the free registers `regs`. False when an '&' step cannot
// put its operand's address in X, which fails the row.
bool expandtmpl(CgContext& ctx, RowNode& node, std::string_view text, unsigned regs);

}  // namespace cg05
