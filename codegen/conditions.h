// Conditions: the branch kinds (codes shared with the intermediate file's conditional jump
// records) with their mnemonics and the flags they test, and the comparison of signed values
// for an order branch.
//
// The 68HC05 has no overflow flag, so after cmp or sbc the N flag is the sign of a result that
// may have overflowed: (signed char)-100 < 100 leaves N clear. A signed order is therefore
// compared with both sign bits flipped, which maps the signed order onto the unsigned one,
// and branched on the carry.
#pragma once

#include <cstdint>
#include <string>

#include "codegen/context.h"
#include "codegen/expand.h"

namespace cg05 {

enum CondFlag : std::uint8_t { kCondZ = 0x08, kCondN = 0x10, kCondC = 0x20 };

struct BranchKind {
  std::uint8_t shortcode;
  const char* shortname;
  std::uint8_t longcode;
  const char* longname;
  std::uint8_t tests;  // CondFlag
};

inline constexpr BranchKind kBranchKinds[] = {
    {158, "bra", 139, "jbr", 0},
    {152, "bmi", 141, "jbmi", kCondN},
    {153, "ble", 142, "jble", kCondN | kCondZ},
    {154, "bgt", 136, "jbgt", kCondN | kCondZ},
    {155, "bpl", 135, "jbpl", kCondN},
    {156, "beq", 138, "jbeq", kCondZ},
    {157, "bne", 143, "jbne", kCondZ},
    {172, "blo", 168, "jblo", kCondC},
    {173, "bls", 169, "jbls", kCondC | kCondZ},
    {174, "bhi", 170, "jbhi", kCondC | kCondZ},
    {175, "bhs", 171, "jbhs", kCondC},
};

// The row of a short or long code, or none.
const BranchKind* branchkind(std::uint8_t code);
// The unsigned kind of a signed order kind (141 < , 142 <=, 136 >, 135 >=); others unchanged.
std::uint8_t unsignedkind(std::uint8_t longcode);
// The kind that holds when the operands are swapped.
std::uint8_t swappedkind(std::uint8_t longcode);

// Writes the comparison of `cmp.left` with `cmp.right` (char or int; the left in A, X:A, A
// with the register cell, or memory; the right a constant or memory) for the signed order
// branch `kind`, and returns the unsigned kind to branch with; 0 when the operands are not of
// these shapes (the caller compares as before).
std::uint8_t signedcompare(CgContext& ctx, RowNode& cmp, std::uint8_t kind, unsigned regs);

// The comparison of `cmp.left` with `cmp.right` for the branch `kind` (a long code), written
// into the code buffer: constants decided at once (139 always, 161 never), a constant left
// swapped to the right, unsigned classes branching unsigned, signed orders by signedcompare,
// the rest by the first comparison row whose flags give what the branch tests. Returns the
// kind to branch with, or 0 when no row applies.
std::uint8_t gencompare(CgContext& ctx, RowNode& cmp, std::uint8_t kind, unsigned regs);

}  // namespace cg05
