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
#include <iterator>
#include <string>

#include "codegen/context.h"
#include "codegen/expand.h"

namespace cg05 {

enum CondFlag : std::uint8_t { kCondZ = 0x08, kCondN = 0x10, kCondC = 0x20 };

// Branch kinds by their long codes: the codes of the intermediate file's jump records for the
// signed orders, equality and the plain jump; the generator's own for the unsigned orders and
// for a branch never taken.
enum BranchCode : std::uint8_t {
  kAlways = ir::kRJump, kNever = 161,
  kLess = ir::kRJumpLt, kLessEqual = ir::kRJumpLe, kGreater = ir::kRJumpGt, kGreaterEqual = ir::kRJumpGe,
  kEqual = ir::kRJumpEq, kNotEqual = ir::kRJumpNe,
  kLower = 168, kLowerSame = 169, kHigher = 170, kHigherSame = 171,
};

struct BranchKind {
  std::uint8_t shortcode;
  const char* shortname;
  std::uint8_t longcode;
  const char* longname;
  std::uint8_t tests;         // CondFlag
  std::uint8_t opposite;      // the kind that holds when this one does not
  std::uint8_t swapped;       // the kind that holds with the operands swapped
  std::uint8_t unsignedkind;  // the kind for operands of an unsigned class
  std::uint8_t carry;         // the kind after a comparison that left its answer in the carry alone; 0 none
};

// clang-format off
inline constexpr BranchKind kBranchKinds[] = {
    // short       long                          tests            opposite        swapped         unsigned        carry
    {158, "bra", kAlways,       "jbr",  0,               kAlways,        kAlways,        kAlways,        0},
    {152, "bmi", kLess,         "jbmi", kCondN,          kGreaterEqual,  kGreater,       kLower,         0},
    {153, "ble", kLessEqual,    "jble", kCondN | kCondZ, kGreater,       kGreaterEqual,  kLowerSame,     kLess},
    {154, "bgt", kGreater,      "jbgt", kCondN | kCondZ, kLessEqual,     kLess,          kHigher,        kGreaterEqual},
    {155, "bpl", kGreaterEqual, "jbpl", kCondN,          kLess,          kLessEqual,     kHigherSame,    0},
    {156, "beq", kEqual,        "jbeq", kCondZ,          kNotEqual,      kEqual,         kEqual,         kHigherSame},
    {157, "bne", kNotEqual,     "jbne", kCondZ,          kEqual,         kNotEqual,      kNotEqual,      kLower},
    {172, "blo", kLower,        "jblo", kCondC,          kHigherSame,    kHigher,        kLower,         0},
    {173, "bls", kLowerSame,    "jbls", kCondC | kCondZ, kHigher,        kHigherSame,    kLowerSame,     kLower},
    {174, "bhi", kHigher,       "jbhi", kCondC | kCondZ, kLowerSame,     kLower,         kHigher,        kHigherSame},
    {175, "bhs", kHigherSame,   "jbhs", kCondC,          kLower,         kLowerSame,     kHigherSame,    0},
};
// clang-format on

// Each kind's opposite and swapped kinds lead back to it, the opposite tests the same flags, an
// unsigned kind is its own and tests no sign, and every kind named is a row's.
// (Rows by index, not pointer: GCC's undefined-behaviour checks make a pointer compared with
// null no constant expression.)
constexpr bool branchkindsagree() {
  constexpr int none = -1;
  auto row = [](std::uint8_t code) {
    for (int i = 0; i < static_cast<int>(std::size(kBranchKinds)); ++i)
      if (kBranchKinds[i].longcode == code) return i;
    return none;
  };
  for (const BranchKind& k : kBranchKinds) {
    int o = row(k.opposite), s = row(k.swapped), u = row(k.unsignedkind);
    if (o == none || s == none || u == none || (k.carry && row(k.carry) == none)) return false;
    const BranchKind &opp = kBranchKinds[o], &swp = kBranchKinds[s], &uns = kBranchKinds[u];
    if (opp.opposite != k.longcode || swp.swapped != k.longcode || opp.tests != k.tests) return false;
    if (uns.unsignedkind != uns.longcode || (uns.tests & kCondN)) return false;
  }
  return true;
}
static_assert(branchkindsagree());

// The row of a short or long code, or none.
const BranchKind* branchkind(std::uint8_t code);
// The opposite, swapped and unsigned kinds of a long code; a code of no kind unchanged.
std::uint8_t opposite(std::uint8_t longcode);
std::uint8_t swappedkind(std::uint8_t longcode);
std::uint8_t unsignedkind(std::uint8_t longcode);
// A long branch as the code text writes it: the long pseudo-branch for the optimizer, or under
// -no the opposite short branch over a jump ("jmp" for kAlways).
std::string longbranch(const CgContext& ctx, std::uint8_t longcode);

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
