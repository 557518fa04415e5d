// The dispatch of a switch on a one-byte value in A: a dense range of cases as a computed jump
// into a table of jmp instructions, and a list of cases as compares with the running value.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "codegen/context.h"

namespace cg05 {

// The jump table's index is three times the value and must fit the byte that tax keeps.
inline constexpr std::size_t kMaxDenseCases = 86;

// A dense range: `labels[i]` is the case of value first + i. A is the switch value rebased to
// `base`, and is left rebased to `first`; a value outside the range falls through. A range of
// more than kMaxDenseCases entries is the panic "SWITCH TABLE OVER 86 ENTRIES".
void densejump(CgContext& ctx, std::int32_t& base, std::int32_t first, const std::vector<std::uint16_t>& labels);

// A list of (value, label) pairs: A rebased to each value in turn and a branch when equal.
void caselist(CgContext& ctx, std::int32_t& base, const std::vector<std::pair<std::int32_t, std::uint16_t>>& cases);

// A list of (value, label) pairs on a two-byte value, its high byte in X and its low byte in
// A: the pairs grouped by the high byte, each group entered by a compare of X, the low bytes
// as in `caselist`; a value of no case goes on after the code.
void pairlist(CgContext& ctx, const std::vector<std::pair<std::int32_t, std::uint16_t>>& cases);

}  // namespace cg05
