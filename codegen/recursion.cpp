// Recursion with static frames (see recursion.h).
#include "codegen/recursion.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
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
    // A parameter leaf's offset counts from the byte after a structure result's pointer.
    stage.value = at - ctx.fnvalue;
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
  // c_fpop keeps A, X and the long register: the result stays where the call left it. A
  // structure result, left past the bytes that c_fpop restores, is kept in a frame temporary
  // as any other call's is, so that a further self-call saves it with the frame.
  callroutine(ctx, "fpop");
  if (node.type.sizeclass() == kRecord) return recordtemp(ctx, *result, node.type);
  return result;
}

void notecall(CgContext& ctx, const std::string& caller, const std::string& callee) {
  if (caller != callee) ctx.callgraph[caller].insert(callee);
}

void notepointercall(CgContext& ctx, const std::string& caller) { ctx.pointercallers.insert(caller); }

void noteaddress(CgContext& ctx, const std::string& function) { ctx.addressed.insert(function); }

namespace {

using CallGraph = std::map<std::string, std::set<std::string>>;

// The unit's call graph with its functions numbered.
struct NumberedGraph {
  std::vector<const std::string*> names;
  std::map<std::string_view, int> number;
  std::vector<std::vector<int>> callees;
};

NumberedGraph numbered(const CallGraph& graph) {
  NumberedGraph g;
  std::map<std::string_view, int>& number = g.number;
  auto add = [&](const std::string& name) {
    auto [it, made] = number.try_emplace(name, static_cast<int>(g.names.size()));
    if (made) g.names.push_back(&name);
    return it->second;
  };
  for (const auto& [caller, callees] : graph) {
    add(caller);
    for (const std::string& callee : callees) add(callee);
  }
  g.callees.resize(g.names.size());
  for (const auto& [caller, callees] : graph)
    for (const std::string& callee : callees) g.callees[static_cast<std::size_t>(number[caller])].push_back(number[callee]);
  return g;
}

// The strongly connected components (Tarjan's algorithm, without recursion): each function's
// component number; every function and call is visited once.
std::vector<int> components(const NumberedGraph& g) {
  std::size_t n = g.names.size();
  std::vector<int> index(n, -1), low(n, 0), component(n, -1), stack;
  std::vector<bool> onstack(n, false);
  struct Frame {
    int node;
    std::size_t next;
  };
  std::vector<Frame> frames;
  int counter = 0, made = 0;
  for (std::size_t root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    frames.push_back({static_cast<int>(root), 0});
    while (!frames.empty()) {
      Frame& f = frames.back();
      auto v = static_cast<std::size_t>(f.node);
      if (f.next == 0 && index[v] < 0) {
        index[v] = low[v] = counter++;
        stack.push_back(f.node);
        onstack[v] = true;
      }
      if (f.next < g.callees[v].size()) {
        auto w = static_cast<std::size_t>(g.callees[v][f.next++]);
        if (index[w] < 0) frames.push_back({static_cast<int>(w), 0});
        else if (onstack[w]) low[v] = std::min(low[v], index[w]);
        continue;
      }
      if (low[v] == index[v]) {
        for (int w = -1; w != f.node;) {
          w = stack.back();
          stack.pop_back();
          onstack[static_cast<std::size_t>(w)] = false;
          component[static_cast<std::size_t>(w)] = made;
        }
        ++made;
      }
      frames.pop_back();
      if (!frames.empty()) {
        auto parent = static_cast<std::size_t>(frames.back().node);
        low[parent] = std::min(low[parent], low[v]);
      }
    }
  }
  return component;
}

// The shortest way from `start` back to itself, through its own component only.
std::vector<int> cycle(const NumberedGraph& g, const std::vector<int>& component, int start) {
  std::map<int, int> from;  // each function reached, by the function it was reached from
  std::vector<int> queue{start};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    int v = queue[head];
    for (int w : g.callees[static_cast<std::size_t>(v)]) {
      if (component[static_cast<std::size_t>(w)] != component[static_cast<std::size_t>(start)]) continue;
      if (w == start) {
        std::vector<int> path{v};
        while (path.back() != start) path.push_back(from[path.back()]);
        return {path.rbegin(), path.rend()};
      }
      if (from.try_emplace(w, v).second) queue.push_back(w);
    }
  }
  return {};
}

}  // namespace

// One pass over the call graph finds the cycles: a function lies on one when its component
// holds another function, or when it may call itself through a pointer (a call of a function
// by itself by name is no cycle here). Only for those is a path shown, found within the
// component. A call through a pointer may reach every function whose address the unit takes,
// an interrupt function excepted.
void checkrecursion(CgContext& ctx) {
  CallGraph graph = ctx.callgraph;
  std::set<std::pair<std::string, std::string>> bypointer;  // the edges only a pointer makes
  for (const std::string& caller : ctx.pointercallers)
    for (const std::string& callee : ctx.addressed)
      if (!ctx.interrupts.count(callee) && graph[caller].insert(callee).second) bypointer.emplace(caller, callee);
  NumberedGraph g = numbered(graph);
  std::vector<int> component = components(g);
  std::vector<int> members(g.names.size(), 0);
  for (int c : component) ++members[static_cast<std::size_t>(c)];
  for (const auto& [name, callees] : graph) {
    int start = g.number.at(name);
    if (members[static_cast<std::size_t>(component[static_cast<std::size_t>(start)])] < 2 && !bypointer.count({name, name}))
      continue;
    std::vector<int> way = cycle(g, component, start);
    way.push_back(start);
    std::string text = shown(name);
    for (std::size_t i = 1; i < way.size(); ++i) {
      const std::string& from = *g.names[static_cast<std::size_t>(way[i - 1])];
      const std::string& to = *g.names[static_cast<std::size_t>(way[i])];
      text += (bypointer.count({from, to}) ? " -> (pointer) -> " : " -> ") + shown(to);
    }
    ctx.function = name;
    reporterr(ctx, CgMsg::indirectrecursion, text);
  }
}

}  // namespace cg05
