// Row selection: the first row of an operator's list whose constraints the operands, the
// result and the registers meet.
#pragma once

#include <cstdint>

#include "codegen/context.h"
#include "codegen/expand.h"
#include "codegen/operand.h"
#include "codegen/templates.h"

namespace cg05 {

// What `findrow` knows of a node. Operands not yet evaluated have access 0, which tests their
// classes alone; a unary operator has no right operand, which matches as the constant 0.
struct RowQuery {
  std::uint8_t op = 0;
  const OperandDesc* left = nullptr;
  const OperandDesc* right = nullptr;
  std::uint8_t nodeclass = 0;     // class of the result
  bool evaluated = false;         // the left operand is in place already (compound assignments)
  bool condition = false;         // only the condition codes are wanted
  unsigned leftaccess = 0;        // access of the left operand, or of its tree
  unsigned rightaccess = 0;
  unsigned regs = kRegA | kRegX | kRegLong;
  bool multibyte = false;
  std::uint8_t ccneed = 0;        // comparisons: the flags the pending branch tests (0x08 Z, 0x10 N, 0x20 C)
};

// The access classes a constraint's high nibble accepts.
unsigned classset(std::uint8_t constraint);
std::uint8_t unsignedclass(std::uint8_t sizeclass);
std::uint8_t promotedclass(const CgContext& ctx, std::uint8_t sizeclass);

// Whether `operand` meets constraint `k` as a value of `sizeclass` with `access` (0: not
// evaluated); `leftrow` is the low nibble of the row's left constraint, which the tests of
// constraints 11 and 12 use.
bool matchclass(const OperandDesc& operand, std::uint8_t k, unsigned access, std::uint8_t sizeclass, std::uint8_t leftrow);

// The first matching row, or none.
const TemplateRow* findrow(const CgContext& ctx, const RowQuery& query);

// Applies `row` of operator `op` to operands in place: nothing for an assignment of a place to
// itself, else the row's text or its expander's, expanded into the code buffer. False when the
// expander gives no text or an '&' step fails.
bool applyrow(CgContext& ctx, std::uint8_t op, RowNode& node, const TemplateRow& row, unsigned regs);

}  // namespace cg05
