// Switch dispatch on a byte (see switch.h). The value in A is rebased rather than compared
// with each case, so each step costs one deca or sub. The table's entries are whole jmp
// instructions (opcode 204 and the address), three bytes each, reached by mul and tax; the
// computed jump and the table label are marked for the optimizer to leave alone.
#include "codegen/switch.h"

#include "codegen/conditions.h"
#include "codegen/emitcodes.h"

#include <string>

namespace cg05 {

namespace {

constexpr int kJmpExtended = 204;

// The rebase of A from `base` to `value`, as the next text of the code buffer.
void rebase(CgContext& ctx, std::int32_t& base, std::int32_t value) {
  std::int32_t difference = value - base;
  base = value;
  if (difference == 0) {
    ctx.codebuf += " tsta;";
    ctx.codesize += 1;
    return;
  }
  if (difference == 1) ctx.codebuf += " deca;";
  else if (difference == -1 || difference == 255) ctx.codebuf += " inca;";
  else {
    if (difference < -128) difference += 256;
    ctx.codebuf += " sub #" + std::to_string(difference) + ";";
    ctx.codesize += 1;
  }
  ctx.codesize += 1;
}

std::string label(std::uint16_t number) { return labelname(number); }

// A branch written inline: the long form for the optimizer, or under -no the opposite short
// branch over a jmp.
void branchequal(CgContext& ctx, const std::string& target) {
  ctx.codebuf += " " + longbranch(ctx, kEqual) + " " + target + ";";
  ctx.codesize += 5;
}

}  // namespace

void densejump(CgContext& ctx, std::int32_t& base, std::int32_t first, const std::vector<std::uint16_t>& labels) {
  if (labels.size() > kMaxDenseCases) panic(ctx, "SWITCH TABLE OVER 86 ENTRIES");
  std::int32_t difference = first - base;
  if (difference == 1) {
    ctx.codebuf += " deca;";
    ctx.codesize += 1;
  } else if (difference != 0) {
    if (difference < -128) difference += 256;
    ctx.codebuf += " sub #" + std::to_string(difference) + ";";
    ctx.codesize += 2;
  }
  base = first;
  std::string end = newlabel(ctx), table = newlabel(ctx);
  ctx.codebuf += " cmp #" + std::to_string(labels.size()) + "; bhs " + end + ";";
  ctx.codebuf += " ldx #3; mul; tax; jmp " + table + ",x;";
  if (!ctx.opt.no) ctx.codebuf += emitcode::markline(handoff::kVolatileMark);
  ctx.codebuf += table + ":;";
  if (!ctx.opt.no) ctx.codebuf += emitcode::markline(handoff::kVolatileMark);
  for (std::uint16_t l : labels) ctx.codebuf += " dc.b " + std::to_string(kJmpExtended) + "; dc.w " + label(l) + ";";
  ctx.codebuf += end + ":;";
  ctx.codesize += 2 + 2 + 2 + 1 + 1 + 2 + 3 * static_cast<int>(labels.size());
}

void caselist(CgContext& ctx, std::int32_t& base, const std::vector<std::pair<std::int32_t, std::uint16_t>>& cases) {
  for (const auto& [value, target] : cases) {
    rebase(ctx, base, value);
    branchequal(ctx, label(target));
  }
}

void pairlist(CgContext& ctx, const std::vector<std::pair<std::int32_t, std::uint16_t>>& cases) {
  std::size_t i = 0;
  while (i < cases.size()) {
    // A group that X skips leaves A as it was; one that X enters ends at the default.
    std::int32_t base = 0;
    std::int32_t high = (cases[i].first >> 8) & 0xFF;
    std::string next = newlabel(ctx);
    if (high == 0) {
      ctx.codebuf += " tstx;";
      ctx.codesize += 1;
    } else {
      ctx.codebuf += " cpx #" + std::to_string(high) + ";";
      ctx.codesize += 2;
    }
    ctx.codebuf += " " + longbranch(ctx, kNotEqual) + " " + next + ";";
    ctx.codesize += 5;
    std::vector<std::pair<std::int32_t, std::uint16_t>> group;
    for (; i < cases.size() && ((cases[i].first >> 8) & 0xFF) == high; ++i) group.emplace_back(cases[i].first & 0xFF, cases[i].second);
    caselist(ctx, base, group);
    ctx.codebuf += next + ":;";
  }
}

}  // namespace cg05
