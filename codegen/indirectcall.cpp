// Calls through a function pointer (see indirectcall.h). The first argument is evaluated
// first and waits in a frame temporary while the pointer is loaded into c_h:X, which may need
// every register; then it goes to A (c_call) or X:A (c_callw, the pointer's low byte beside
// c_h). The call-graph lines name the routine and then the caller with no callee: the linker
// learns that the caller's frame is in use across a call it cannot see.
#include "codegen/indirectcall.h"

#include "codegen/arguments.h"
#include "codegen/emitcodes.h"
#include "codegen/evaluate.h"
#include "codegen/messages.h"
#include "codegen/recursion.h"
#include "codegen/routines.h"

namespace cg05 {

namespace {

constexpr unsigned kAllRegisters = kRegA | kRegX | kRegLong;

bool isbyteclass(std::uint8_t c) { return c == kChar || c == kUChar || c == kBits8 || c == kBit; }

}  // namespace

std::optional<OperandDesc> indirectcall(CgContext& ctx, const GenNode& node, unsigned& regs) {
  const GenNode& callee = node.operands[0];
  if (callee.op != ir::kXIndirect || callee.operands.size() != 1) return std::nullopt;
  if ((regs & kAllRegisters) != kAllRegisters) return std::nullopt;
  std::uint8_t rc = node.type.sizeclass();
  std::vector<const GenNode*> args = callarguments(node);
  int inregs = args.empty() ? 0 : firstargbytes(ctx, args[0]->type);
  if (rc == kRecord || rc == kDouble || args.size() > 1 || (!args.empty() && inregs == 0)) {
    if (ctx.reportedcalls.insert({ctx.line, &node}).second) reporterr(ctx, CgMsg::badindirect);
    args.clear();
    inregs = 0;
  }
  Snapshot snapshot(ctx);
  auto fail = [&]() -> std::optional<OperandDesc> {
    snapshot.restore();
    return std::nullopt;
  };
  unsigned free = kAllRegisters;
  std::optional<OperandDesc> argument;
  if (inregs) {
    // Loading the pointer may need any register and the register cell: the argument waits
    // in a frame temporary unless it is a constant or a place that X and c_h do not reach.
    argument = evaluate(ctx, *args[0], free);
    if (!argument || (argument->level > 1 && !loadregister(ctx, *argument, kAccA | kAccX, free)) || !savetemp(ctx, *argument, free))
      return fail();
    free = kAllRegisters;
  }
  std::optional<OperandDesc> pointer = evaluate(ctx, callee.operands[0], free);
  if (!pointer) return fail();
  // A pointer read through c_h:X (an element of a table of functions) is loaded first.
  if (pointer->level > 0 && pointer->inx() && !loadregister(ctx, *pointer, kAccA, free)) return fail();
  if (pointer->level == 0 && pointer->register_loc() == kLocA) {
    ctx.codebuf += std::string(" ldx ") + kRegisterCell + "; stx " + kHighCell + "; tax;";
    ctx.codesize += 5;
    usecells(ctx, kUsesReg);
  } else if (pointer->level == 0 && pointer->register_loc() == kLocXA) {
    ctx.codebuf += std::string(" stx ") + kHighCell + "; tax;";
    ctx.codesize += 3;
  } else if (!(pointer->level == 0 && pointer->register_loc() == kLocHX) && !loadregister(ctx, *pointer, kAccX, free)) {
    return fail();
  }
  usecells(ctx, kUsesH);
  ctx.fncells |= kUsesCall | routinecells(inregs == 2 ? "callw" : "call");
  // A two-byte argument takes X as well: the pointer's low byte goes beside c_h, where
  // c_callw jumps through them.
  const char* routine = inregs == 2 ? "callw" : "call";
  if (inregs == 2) {
    ctx.codebuf += std::string(" stx ") + kHighCell + "+1;";
    ctx.codesize += 2;
  }
  if (inregs && !firstargument(ctx, *argument, args[0]->type.classword, inregs)) return fail();
  ctx.codebuf += std::string(" jsr c~") + routine + ";" + emitcode::calledgeline(ctx.caller, std::string("c~") + routine) +
                 emitcode::calledgeline(ctx.caller, "");
  notepointercall(ctx, ctx.caller);
  ctx.codesize += 3;
  needroutine(ctx, routine);
  if (rc == kRecord || rc == kDouble) {
    // Refused above; the call stands for a frame temporary of the result's size, so that the
    // statement is generated on and the unit's other errors are found too.
    OperandDesc record;
    record.classword = node.type.classword;
    record.loc = kLocFrame;
    record.level = 1;
    record.offset = framealloc(ctx, bytesof(node.type));
    return record;
  }
  Location loc = isbyteclass(rc) ? kLocA : (rc >= kLong && rc <= kFloat) ? kLocLongReg : kLocXA;
  OperandDesc result = registerdesc(rc, loc);
  result.classword = node.type.classword;
  regs &= ~(loc == kLocA ? kRegA : loc == kLocLongReg ? kRegLong : kRegA | kRegX);
  return result;
}

}  // namespace cg05
