// Calls through a function pointer (see indirectcall.h). The argument is evaluated first and
// kept in the register cell's low byte while the pointer is loaded, which may need A; then
// A takes it back and c_call is called. The call-graph lines name c_call and then the caller
// with no callee: the linker learns that the caller's frame is in use across a call it
// cannot see.
#include "codegen/indirectcall.h"

#include "codegen/evaluate.h"
#include "codegen/messages.h"

namespace cg05 {

namespace {

constexpr std::uint16_t kCall = 169, kArg = 165, kIndirect = 107;
constexpr unsigned kAllRegisters = kRegA | kRegX | kRegLong;

bool isbyteclass(std::uint8_t c) { return c == kChar || c == kUChar || c == kBits8 || c == kBit; }

}  // namespace

std::optional<OperandDesc> indirectcall(CgContext& ctx, const GenNode& node, unsigned& regs) {
  const GenNode& callee = node.operands[0];
  if (callee.op != kIndirect || callee.operands.size() != 1) return std::nullopt;
  if ((regs & kAllRegisters) != kAllRegisters) return std::nullopt;
  std::uint8_t rc = node.type.sizeclass();
  const GenNode* arg = nullptr;
  bool valid = rc != kRecord && rc != kDouble;
  if (node.op == kCall && node.operands.size() > 1) {
    const GenNode& list = node.operands[1];
    arg = &list;
    if (list.op == kArg || !isbyteclass(list.type.sizeclass())) valid = false;
  }
  if (!valid) {
    reporterr(ctx, CgMsg::badindirect);
    arg = nullptr;
  }
  std::size_t mark = ctx.codebuf.size();
  int size = ctx.codesize;
  auto fail = [&]() -> std::optional<OperandDesc> {
    ctx.codebuf.resize(mark);
    ctx.codesize = size;
    return std::nullopt;
  };
  unsigned free = kAllRegisters;
  if (arg) {
    std::optional<OperandDesc> value = evaluate(ctx, *arg, free);
    if (!value || (!(value->ina() && value->level == 0) && !loadregister(ctx, *value, kAccA, free))) return fail();
    ctx.codebuf += std::string(" sta ") + kRegisterCell + "+1;";
    ctx.codesize += 2;
    ctx.usedreg = true;
    free = kAllRegisters;
  }
  std::optional<OperandDesc> pointer = evaluate(ctx, callee.operands[0], free);
  if (!pointer) return fail();
  if (pointer->level == 0 && pointer->register_loc() == kLocXA) {
    ctx.codebuf += std::string(" stx ") + kHighCell + "; tax;";
    ctx.codesize += 3;
  } else if (!(pointer->level == 0 && pointer->register_loc() == kLocHX) && !loadregister(ctx, *pointer, kAccX, free)) {
    return fail();
  }
  ctx.usedh = true;
  if (arg) {
    ctx.codebuf += std::string(" lda ") + kRegisterCell + "+1;";
    ctx.codesize += 2;
  }
  ctx.codebuf += " jsr c~call; .dcall \"" + ctx.caller + ":c~call\"; .dcall \"" + ctx.caller + ":\";";
  ctx.codesize += 3;
  needroutine(ctx, "call");
  Location loc = isbyteclass(rc) ? kLocA : (rc >= kLong && rc <= kFloat) ? kLocLongReg : kLocXA;
  OperandDesc result = registerdesc(rc, loc);
  result.classword = node.type.classword;
  regs &= ~(loc == kLocA ? kRegA : loc == kLocLongReg ? kRegLong : kRegA | kRegX);
  return result;
}

}  // namespace cg05
