// Branch shortening and the writing of the flow graph (see flow.h). A branch is long (a jump
// pseudo-instruction of 3 bytes, a conditional one of 5) until its target is known to be in
// reach of a short one (2 bytes); since shortening moves later code closer, the layout is
// repeated until a pass changes nothing.
#include "codegen/flow.h"

#include <algorithm>
#include <optional>

#include "codegen/conditions.h"
#include "codegen/emitcodes.h"

namespace cg05 {

namespace {

constexpr int kShortSize = 2, kLongJumpSize = 3, kLongBranchSize = 5;

bool isbranch(std::uint8_t kind) { return branchkind(kind) != nullptr; }
bool isjump(std::uint8_t kind) { return kind == kFlowJump || kind == kFlowShortJump; }
bool islong(std::uint8_t kind) {
  const BranchKind* k = branchkind(kind);
  return k && k->longcode == kind;
}
std::uint8_t shortof(std::uint8_t kind) { return branchkind(kind)->shortcode; }
std::uint8_t longof(std::uint8_t kind) { return branchkind(kind)->longcode; }

int itemsize(const FlowGraph& g, const FlowItem& item) { return item.kind == kFlowReturn ? g.epilogue : item.size; }

std::int32_t layout(FlowGraph& g) {
  std::int32_t at = 3;
  for (int index : g.written()) {
    FlowBlock& b = g.blocks[static_cast<std::size_t>(index)];
    b.address = at;
    for (const FlowItem& item : b.items) at += itemsize(g, item);
  }
  return at;
}

// A return met in the layout, with its address. It has a label of its own when it begins a
// block other than the entry's (every other block stands under a label).
struct ReturnAt {
  int block;
  std::size_t item;
  std::int32_t at;
  bool labelled() const { return item == 0 && block != 0; }
};

// A jump from `here` to `target`: "bra" when in reach, else "jbr".
FlowItem jumpitem(std::int32_t target, std::int32_t here, int block) {
  bool reach = isshort(target, here);
  return FlowItem{reach ? kFlowShortJump : kFlowJump, reach ? kShortSize : kLongJumpSize, block, {}};
}

// Merges the return `now` (without a label of its own) with the return before it, when the
// epilogue is longer than a jump: in reach of it, or longer than a jump can be. The earlier
// one, when it has no label, becomes a jump to this one, which is given a label (a block of
// its own, written next); else this one becomes a jump to the earlier's label.
bool mergereturn(FlowGraph& g, const ReturnAt& earlier, const ReturnAt& now) {
  if (g.epilogue <= 2 || (!isshort(earlier.at, now.at) && g.epilogue <= 3)) return false;
  FlowItem& late = g.blocks[static_cast<std::size_t>(now.block)].items[now.item];
  if (earlier.labelled()) {
    late = jumpitem(earlier.at, now.at, earlier.block);
    ++g.blocks[static_cast<std::size_t>(earlier.block)].uses;
    return true;
  }
  if (g.order.empty()) g.order = g.written();
  int own = static_cast<int>(g.blocks.size());
  FlowBlock block{"", 1, true, 0, {std::move(late)}};
  block.line = g.blocks[static_cast<std::size_t>(now.block)].line;
  late = FlowItem{kFlowFall, 0, own, {}};
  g.blocks.push_back(std::move(block));
  g.order.insert(std::find(g.order.begin(), g.order.end(), now.block) + 1, own);
  g.blocks[static_cast<std::size_t>(earlier.block)].items[earlier.item] = jumpitem(now.at, earlier.at, own);
  return true;
}

// One pass over the laid-out graph; true when something changed.
bool shortenpass(FlowGraph& g) {
  bool changed = false;
  std::optional<ReturnAt> earlier;
  for (int index : g.written()) {
    FlowBlock& b = g.blocks[static_cast<std::size_t>(index)];
    std::int32_t at = b.address;
    for (std::size_t i = 0; i < b.items.size(); at += itemsize(g, b.items[i]), ++i) {
      FlowItem& item = b.items[i];
      if (item.kind == kFlowReturn) {
        ReturnAt now{index, i, at};
        if (earlier && !now.labelled() && mergereturn(g, *earlier, now)) return true;
        earlier = now;
        continue;
      }
      if (!isbranch(item.kind) || item.target < 0) continue;
      std::int32_t end = at + item.size;
      // A conditional branch over a jump to the instruction after the jump.
      if (!isjump(item.kind) && i + 1 < b.items.size() && isjump(b.items[i + 1].kind)) {
        FlowItem& jump = b.items[i + 1];
        if (g.blocks[static_cast<std::size_t>(item.target)].address == end + jump.size) {
          bool longjump = jump.kind == kFlowJump;
          std::uint8_t inverted = opposite(longof(item.kind));
          --g.blocks[static_cast<std::size_t>(item.target)].uses;
          item.kind = longjump ? inverted : shortof(inverted);
          item.size = longjump ? kLongBranchSize : kShortSize;
          item.target = jump.target;
          jump = FlowItem{kFlowEmpty, 0, -1, {}};
          return true;
        }
      }
      std::int32_t target = g.blocks[static_cast<std::size_t>(item.target)].address;
      if (!isshort(target, at)) continue;
      if (target == end) {
        --g.blocks[static_cast<std::size_t>(item.target)].uses;
        item = FlowItem{kFlowEmpty, 0, -1, {}};
        changed = true;
      } else if (islong(item.kind)) {
        item.kind = shortof(item.kind);
        item.size = kShortSize;
        changed = true;
      }
    }
  }
  return changed;
}

// The mnemonic of a branch kind: the short form, the long pseudo-branch for the optimizer,
// or under -no "jmp" and the opposite short branch over a jump.
std::string mnemonic(const CgContext& ctx, std::uint8_t kind) {
  const BranchKind* k = branchkind(kind);
  if (!islong(kind)) return k->shortname;
  return longbranch(ctx, kind);
}

}  // namespace

std::vector<int> FlowGraph::written() const {
  std::vector<int> out;
  if (order.empty()) {
    for (std::size_t i = 0; i < blocks.size(); ++i) out.push_back(static_cast<int>(i));
  } else {
    out = order;
  }
  std::erase_if(out, [this](int i) { return !blocks[static_cast<std::size_t>(i)].reachable; });
  return out;
}

namespace {

struct Marker {
  FlowGraph& g;
  std::vector<bool> placed;

  // The final target of a jump to `target`, through blocks that begin with a jump.
  int thread(int target) {
    for (std::size_t steps = 0; steps < g.blocks.size(); ++steps) {
      const FlowBlock& b = g.blocks[static_cast<std::size_t>(target)];
      if (b.items.empty() || !isjump(b.items.front().kind) || b.items.front().target == target) break;
      target = b.items.front().target;
    }
    return target;
  }

  void visit(int index) {
    FlowBlock& b = g.blocks[static_cast<std::size_t>(index)];
    b.reachable = true;
    if (!placed[static_cast<std::size_t>(index)]) {
      placed[static_cast<std::size_t>(index)] = true;
      g.order.push_back(index);
    }
    std::vector<int> next;
    for (std::size_t i = 0; i < b.items.size(); ++i) {
      FlowItem& item = g.blocks[static_cast<std::size_t>(index)].items[i];
      if (item.target < 0) continue;
      int final = thread(item.target);
      if (final != item.target) {
        --g.blocks[static_cast<std::size_t>(item.target)].uses;
        ++g.blocks[static_cast<std::size_t>(final)].uses;
        item.target = final;
      }
      FlowBlock& target = g.blocks[static_cast<std::size_t>(final)];
      // A jump that ends its block is moved in line: it becomes a fall into the block written
      // next. (Code after a jump decided always, as a constant relation makes, stays behind it.)
      if (isjump(item.kind) && i + 1 == b.items.size() && !placed[static_cast<std::size_t>(final)] && !target.entry) {
        --target.uses;
        item = FlowItem{kFlowFall, 0, final, {}};
        visit(final);
        continue;
      }
      next.push_back(final);
    }
    for (int t : next)
      if (!placed[static_cast<std::size_t>(t)]) visit(t);
  }
};

}  // namespace

void marklabels(FlowGraph& graph) {
  for (FlowBlock& b : graph.blocks) b.reachable = false;
  graph.order.clear();
  Marker m{graph, std::vector<bool>(graph.blocks.size())};
  if (!graph.blocks.empty()) m.visit(0);
  for (std::size_t i = 0; i < graph.blocks.size(); ++i)
    if (graph.blocks[i].entry && !m.placed[i]) m.visit(static_cast<int>(i));
}

bool isshort(std::int32_t target, std::int32_t here) { return target != 0 && target - here >= -126 && target - here <= 129; }

std::int32_t shortenbr(FlowGraph& graph) {
  for (FlowBlock& b : graph.blocks)
    for (FlowItem& item : b.items)
      if (isbranch(item.kind) && item.size == 0) item.size = islong(item.kind) ? (isjump(item.kind) ? kLongJumpSize : kLongBranchSize) : kShortSize;
  std::int32_t size = layout(graph);
  while (shortenpass(graph)) size = layout(graph);
  return size;
}

void listsource(CgContext& ctx, long first, long last) {
  if (!ctx.opt.l || last <= ctx.listedline || first <= 0) return;
  if (ctx.opt.f || first <= ctx.listedline) first = ctx.listedline + 1;
  std::string range = std::to_string(first);
  if (last != first) range += "-" + std::to_string(last);
  emit(ctx, " .source \"%p%p:%p\";", {ctx.sourcedir, ctx.sourcefileverb, range});
  ctx.listedline = last;
}

void emitflow(CgContext& ctx, const FlowGraph& graph, const std::string& returntext) {
  int returns = 0;
  for (int index : graph.written()) {
    const FlowBlock& b = graph.blocks[static_cast<std::size_t>(index)];
    if (b.uses > 0 && !b.label.empty()) {
      if (ctx.opt.v) emit(ctx, "%p:  / line %i, offset %i;", {b.label, static_cast<int>(b.line), static_cast<int>(b.address)});
      else emit(ctx, "%p:;", {b.label});
    }
    for (const FlowItem& item : b.items) {
      if (item.kind == kFlowCode && item.line > 0) listsource(ctx, item.line, item.line);
      if (item.kind == kFlowCode) emit(ctx, item.text);
      else if (item.kind == kFlowReturn) {
        // The debugger sees the function left at each of its returns.
        if (ctx.debug && !ctx.opt.dl) {
          debuginfo::EntryText quit = debuginfo::infunction(ctx.sourcefileverb, ctx.fn.chars);
          quit.colon = true;
          quit.rest = std::to_string(static_cast<std::uint16_t>(++returns));
          emit(ctx, "%Q\"%p\";", {debugtext(debuginfo::kQuit, quit)});
        }
        emit(ctx, item.text);
        emit(ctx, returntext);
      }
      else if (isbranch(item.kind)) {
        emit(ctx, " %p %p;", {mnemonic(ctx, item.kind), graph.blocks[static_cast<std::size_t>(item.target)].label});
        if (item.target == graph.endblock && !ctx.opt.no) emit(ctx, "%p;", {handoff::kVolatileMark});
      }
    }
  }
}

}  // namespace cg05
