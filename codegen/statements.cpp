// Statements into the flow graph (see statements.h). The code buffer collects the text of a
// statement; it is closed into a code item with its counted size before any branch, so that
// branch shortening sees every byte in order.
#include "codegen/statements.h"

#include "codegen/conditions.h"
#include "codegen/evaluate.h"

namespace cg05 {

namespace {

void closecode(CgContext& ctx, FlowGraph& graph, int block) {
  if (ctx.codebuf.empty()) return;
  FlowItem code{kFlowCode, ctx.codesize, -1, ctx.codebuf};
  code.line = ctx.line;
  graph.blocks[static_cast<std::size_t>(block)].items.push_back(std::move(code));
  ctx.codebuf.clear();
  ctx.codesize = 0;
}

}  // namespace

bool genexpr(CgContext& ctx, FlowGraph& graph, int block, const GenNode& tree) {
  if (!genstatement(ctx, tree)) return false;
  closecode(ctx, graph, block);
  return true;
}

void genbranch(FlowGraph& graph, int block, int target) {
  graph.blocks[static_cast<std::size_t>(block)].items.push_back(FlowItem{kFlowJump, 0, target, {}});
  ++graph.blocks[static_cast<std::size_t>(target)].uses;
}

bool genjump(CgContext& ctx, FlowGraph& graph, int block, std::uint8_t kind, const GenNode& left, const GenNode& right, int target) {
  closecode(ctx, graph, block);
  // A new statement: the frame temporaries of the last one are free again.
  if (ctx.tempframe == ctx.framename) ctx.tempdepth = ctx.tempbase;
  // Both sides as a binary operator's: a side that needs the registers the other holds (a
  // call, a long) has the other saved to a frame temporary.
  std::uint8_t branch = comparetrees(ctx, left, right, kind);
  if (branch == 0) return false;
  closecode(ctx, graph, block);
  if (branch == kNever) return true;
  if (branch == kAlways) {
    genbranch(graph, block, target);
    return true;
  }
  graph.blocks[static_cast<std::size_t>(block)].items.push_back(FlowItem{branch, 0, target, {}});
  ++graph.blocks[static_cast<std::size_t>(target)].uses;
  return true;
}

}  // namespace cg05
