// Recursion with static frames (see recursion.h).
#include "codegen/recursion.h"

#include <algorithm>
#include <set>
#include <vector>

#include "codegen/arguments.h"
#include "codegen/emitcodes.h"
#include "codegen/evaluate.h"
#include "codegen/messages.h"
#include "codegen/routines.h"
#include "parser/ir/irformat.h"

namespace cg05 {

namespace {

constexpr unsigned kAllRegisters = kRegA | kRegX | kRegLong;

// A routine of the frame stack, called as the templates call run-time routines.
void callroutine(CgContext& ctx, const char* name) {
  ctx.codebuf += std::string(" jsr c~") + name + ";" + emitcode::calledgeline(ctx.caller, std::string("c~") + name);
  ctx.codesize += 3;
  needroutine(ctx, name);
  ctx.fncells |= routinecells(name);
}

// A function's name as messages show it: the C name.
std::string shown(const std::string& text) {
  std::size_t mark = text.find('<');
  return mark == std::string::npos ? text : text.substr(mark + 2);
}

}  // namespace

std::optional<OperandDesc> selfcall(CgContext& ctx, const GenNode& node, unsigned& regs) {
  if ((regs & kAllRegisters) != kAllRegisters) return std::nullopt;
  ctx.recursive = true;
  // The frame's first byte and its size are known when the function ends: its equates.
  ctx.codebuf += " lda #" + ctx.framename + "N; ldx #" + ctx.framename + "-" + ctx.framename + "S;";
  ctx.codesize += 4;
  callroutine(ctx, "fpush");
  GenNode call = node;
  std::vector<GenNode*> args = callarguments(call);
  std::int32_t at = ctx.argsize;
  for (GenNode* a : args) {
    GenNode stage;
    stage.type = a->type;
    stage.storage = ir::kLeafParameter;
    stage.level = 1;
    stage.value = at;
    at += bytesof(a->type);
    GenNode assign;
    assign.op = ir::kXAssign;
    assign.type = a->type;
    assign.operands = {stage, std::move(*a)};
    unsigned free = kAllRegisters;
    if (!evaluate(ctx, assign, free)) return std::nullopt;
    *a = stage;
  }
  ctx.stagebytes = std::max(ctx.stagebytes, at - ctx.argsize);
  ctx.selfcall = true;
  std::optional<OperandDesc> result = evaluate(ctx, call, regs);
  ctx.selfcall = false;
  if (!result) return std::nullopt;
  // c_fpop keeps A, X and the long register: the result stays where the call left it.
  callroutine(ctx, "fpop");
  return result;
}

void notecall(CgContext& ctx, const std::string& caller, const std::string& callee) {
  if (caller != callee) ctx.callgraph[caller].insert(callee);
}

void checkrecursion(CgContext& ctx) {
  for (const auto& [start, callees] : ctx.callgraph) {
    // Depth first from `start`; a path back to it is a cycle.
    std::vector<std::string> path{start};
    std::set<std::string> seen{start};
    std::vector<std::set<std::string>::const_iterator> next{callees.begin()};
    std::vector<std::set<std::string>::const_iterator> ends{callees.end()};
    bool found = false;
    while (!next.empty() && !found) {
      if (next.back() == ends.back()) {
        next.pop_back();
        ends.pop_back();
        path.pop_back();
        continue;
      }
      const std::string& callee = *next.back()++;
      if (callee == start) {
        found = true;
        break;
      }
      auto edges = ctx.callgraph.find(callee);
      if (seen.insert(callee).second && edges != ctx.callgraph.end()) {
        path.push_back(callee);
        next.push_back(edges->second.begin());
        ends.push_back(edges->second.end());
      }
    }
    if (!found) continue;
    std::string cycle;
    for (const std::string& name : path) cycle += shown(name) + " -> ";
    cycle += shown(start);
    ctx.function = start;
    reporterr(ctx, CgMsg::indirectrecursion, cycle);
  }
}

}  // namespace cg05
