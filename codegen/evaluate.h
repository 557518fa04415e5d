// Expression trees into code, for the operators of the template table: leaves become memory,
// frame places or constants; an operator's operands are evaluated, brought where its row
// wants them (A, X:A or A with the register cell, X, the long register) and the row applied;
// an assignment stores its right side by the assignment list.
//
// A binary operator whose operands cannot both be held at once (two calls, a long kept across
// a call) saves one of them to a frame temporary of the statement.
#pragma once

#include <optional>

#include "codegen/context.h"
#include "codegen/operand.h"

namespace cg05 {

// Bytes of a value of type `t` (a structure's or an array's size comes with its type).
std::int32_t bytesof(const GenType& t);

// Evaluates `node`; `regs` holds the free registers and loses those the result occupies.
std::optional<OperandDesc> evaluate(CgContext& ctx, const GenNode& node, unsigned& regs);

// The comparison of two trees for the branch `kind` (see gencompare), their operands
// evaluated as a binary operator's; 0 when it cannot be made.
std::uint8_t comparetrees(CgContext& ctx, const GenNode& left, const GenNode& right, std::uint8_t kind);

// A new frame temporary of `bytes` bytes below the locals and the statement's other
// temporaries; returns its offset from the frame name.
std::int32_t framealloc(CgContext& ctx, std::int32_t bytes);

// The structure `record` (of type `type`) copied into a new frame temporary, which it returns.
std::optional<OperandDesc> recordtemp(CgContext& ctx, const OperandDesc& record, const GenType& type);

// Brings `d` into a register of an access class in `set` (A, X:A, A with the register cell,
// X, c_h:X, the long register); false when none is free.
bool loadregister(CgContext& ctx, OperandDesc& d, unsigned set, unsigned& regs);

// Saves `d` to a new frame temporary when it occupies registers (or is reached through X);
// `d` then stands for the temporary. False when it cannot be loaded.
bool savetemp(CgContext& ctx, OperandDesc& d, unsigned& regs);

// How many bytes of a first argument of type `first` arrive in registers (A: 1, X:A: 2), for
// a callee that returns its value in registers; 0 when it is passed in the frame.
int firstargbytes(const CgContext& ctx, const GenType& first);

// Brings the evaluated first argument into A (`inregs` 1) or X:A (2) as a callee takes it.
bool firstargument(CgContext& ctx, const OperandDesc& first, std::uint16_t classword, int inregs);

// `value` (evaluated) converted to size class `to` in a register: sign or zero extension by
// its own class, truncation, or the conversion routines, through the assignment list.
std::optional<OperandDesc> convertvalue(CgContext& ctx, OperandDesc value, std::uint8_t to, unsigned& regs);

// An expression statement: the tree evaluated for its effect. False when it cannot be.
bool genstatement(CgContext& ctx, const GenNode& tree);

}  // namespace cg05
