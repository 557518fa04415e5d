// ld05: reads the frame lines and call edges of the .dcall records and lays the frames out.
#include "ld05/frames.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <string_view>

#include "support/handoff.h"

namespace ld05 {

namespace {

// No frame comes near this; it keeps the sums of a damaged object's sizes from wrapping.
constexpr std::uint32_t kMaxFrame = 0x10000;

bool count(std::string_view& text, std::uint32_t& value) {
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (status != std::errc() || end == text.data() || value >= kMaxFrame) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// A name of the graph is a symbol's name ("f", "f.L", "x.T"), followed for a static one by the
// mark of its unit (" (unit.o)"); C names hold no blank.
constexpr std::string_view kUnitMark = " (";
// The run-time routine that saves a frame for a self-call, and the one with which an interrupt
// function keeps the library's work cells on the frame stack.
constexpr std::string_view kFramePushRoutine = "c_fpush";
constexpr std::string_view kWorkSaveRoutine = "c_isave";

bool endswith(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// The function a frame belongs to: its name without ".L", keeping the unit's mark.
std::string function(const std::string& frame) {
  std::size_t mark = std::min(frame.find(kUnitMark), frame.size());
  std::string_view symbol = std::string_view(frame).substr(0, mark);
  if (!endswith(symbol, handoff::kFrameSuffix)) return frame;
  return std::string(symbol.substr(0, symbol.size() - handoff::kFrameSuffix.size())) + frame.substr(mark);
}

bool istable(const std::string& name) {
  return endswith(std::string_view(name).substr(0, std::min(name.find(kUnitMark), name.size())), handoff::kTableSuffix);
}

// A library routine, which the code generator calls by its "c_" name.
bool isroutine(const std::string& name) { return name.starts_with("c_"); }

// The name of the graph for a name of an object's record: a static name gets its unit's mark.
// A name is the object's own unless the object defines it as public or refers to it as
// external: its static functions and constant tables have no symbol of their own.
std::string graphname(const std::string& name, const std::string& origin, const std::set<std::string>& globals) {
  std::string_view base = name;
  for (std::string_view suffix : {handoff::kFrameSuffix, handoff::kTableSuffix})
    if (endswith(base, suffix)) base.remove_suffix(suffix.size());
  if (globals.count(std::string(base))) return name;
  return name + std::string(kUnitMark) + origin + ")";
}

// The strongly connected components of a graph, each a list of nodes, callers' components
// before their callees' (Tarjan's algorithm, without recursion so that a long call chain
// cannot exhaust the stack).
std::vector<std::vector<int>> components(const std::vector<std::vector<int>>& callees) {
  const int n = static_cast<int>(callees.size());
  std::vector<int> index(n, -1), low(n, 0), stack;
  std::vector<bool> onstack(n, false);
  std::vector<std::vector<int>> found;
  int next = 0;
  for (int root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    std::vector<std::pair<int, std::size_t>> walk = {{root, 0}};  // node and its next edge
    index[root] = low[root] = next++;
    stack.push_back(root);
    onstack[root] = true;
    while (!walk.empty()) {
      auto& [v, edge] = walk.back();
      if (edge < callees[v].size()) {
        int w = callees[v][edge++];
        if (index[w] < 0) {
          index[w] = low[w] = next++;
          stack.push_back(w);
          onstack[w] = true;
          walk.push_back({w, 0});
        } else if (onstack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        std::vector<int> component;
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          onstack[w] = false;
          component.push_back(w);
        } while (w != v);
        std::reverse(component.begin(), component.end());
        found.push_back(std::move(component));
      }
      int done = v;
      walk.pop_back();
      if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
    }
  }
  // Tarjan finds a component after every component it reaches.
  std::reverse(found.begin(), found.end());
  return found;
}

// The shortest way from `start` back to itself, `start` first; empty when there is none.
std::vector<int> wayback(const std::vector<std::vector<int>>& callees, int start) {
  std::vector<int> from(callees.size(), -1);
  std::deque<int> queue = {start};
  while (!queue.empty()) {
    int v = queue.front();
    queue.pop_front();
    for (int w : callees[v]) {
      if (w == start) {
        std::vector<int> way = {start};
        for (int u = v; u != start; u = from[u]) way.insert(way.begin() + 1, u);
        return way;
      }
      if (from[w] < 0) {
        from[w] = v;
        queue.push_back(w);
      }
    }
  }
  return {};
}

}  // namespace

// The three forms of support/handoff.h:
// frame = count "," count ("," | ";" | 0x06 ";" 0x06) name
// edge = [caller] ":" [callee]
// saved = name "=" count
FrameLayout::Added FrameLayout::add(const std::string& text, const std::string& origin, int unit,
                                    const std::set<std::string>& globals) {
  std::string_view rest = text;
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    Frame frame;
    frame.origin = origin;
    if (!count(rest, frame.locals) || !rest.starts_with(handoff::kFrameSeparator)) return Added::malformed;
    rest.remove_prefix(handoff::kFrameSeparator.size());
    if (!count(rest, frame.args)) return Added::malformed;
    if (rest.starts_with(handoff::kInterruptMark)) {
      frame.interrupt = true;
      rest.remove_prefix(handoff::kInterruptMark.size());
    } else if (rest.starts_with(handoff::kInterruptSeparator)) {
      // As the code generator writes it: its formatter spends the 0x06 bytes.
      frame.interrupt = true;
      rest.remove_prefix(handoff::kInterruptSeparator.size());
    } else if (rest.starts_with(handoff::kFrameSeparator)) {
      rest.remove_prefix(handoff::kFrameSeparator.size());
    } else {
      return Added::malformed;
    }
    if (rest.empty()) return Added::malformed;
    frame.symbol = std::string(rest);
    frame.name = graphname(frame.symbol, origin, globals);
    if (frame.name != frame.symbol) frame.unit = unit;
    if (auto earlier = byname_.find(frame.name); earlier != byname_.end()) {
      twice_ = frames_[earlier->second];
      return Added::twice;
    }
    byname_[frame.name] = static_cast<int>(frames_.size());
    frames_.push_back(std::move(frame));
    return Added::record;
  }
  std::size_t colon = text.find(handoff::kEdgeSeparator);
  if (colon == std::string::npos) {
    std::size_t equals = text.find(handoff::kSavedSeparator);
    if (equals == std::string::npos || equals == 0) return Added::malformed;
    rest.remove_prefix(equals + handoff::kSavedSeparator.size());
    std::uint32_t bytes = 0;
    if (!count(rest, bytes) || !rest.empty()) return Added::malformed;
    saved_[graphname(text.substr(0, equals), origin, globals)] = bytes;
    return Added::record;
  }
  if (text.size() == handoff::kEdgeSeparator.size()) return Added::malformed;
  std::string caller = text.substr(0, colon), callee = text.substr(colon + handoff::kEdgeSeparator.size());
  edges_.emplace_back(caller.empty() ? caller : graphname(caller, origin, globals),
                      callee.empty() ? callee : graphname(callee, origin, globals));
  return Added::record;
}

int FrameLayout::node(const std::string& name) {
  auto [at, fresh] = nodes_.try_emplace(name, static_cast<int>(nodenames_.size()));
  if (fresh) nodenames_.push_back(name);
  return at->second;
}

bool FrameLayout::lay() {
  // The graph: one node per function or table, in order of first mention.
  std::vector<int> framenode;
  for (Frame& frame : frames_) {
    framenode.push_back(node(function(frame.name)));
    if (auto saved = saved_.find(frame.name); saved != saved_.end()) frame.saved = saved->second;
  }
  std::vector<std::pair<int, int>> named, calls;  // calls by name; through tables
  std::vector<int> unknown, reachable, ownroots;  // callers through unknown pointers; targets of pointers
  for (const auto& [caller, callee] : edges_) {
    if (caller.empty()) {
      ownroots.push_back(node(callee));
      reachable.push_back(node(callee));
    } else if (callee.empty()) {
      unknown.push_back(node(caller));
    } else if (istable(caller) || istable(callee)) {
      calls.emplace_back(node(caller), node(callee));
      if (istable(caller)) reachable.push_back(node(callee));
    } else {
      named.emplace_back(node(caller), node(callee));
    }
  }
  const int n = static_cast<int>(nodenames_.size());
  interrupts_.assign(n, false);
  for (std::size_t f = 0; f < frames_.size(); ++f)
    if (frames_[f].interrupt) interrupts_[framenode[f]] = true;
  // A pointer never leads into an interrupt function, which only its vector enters.
  std::set<std::pair<int, int>> pointers;
  for (int caller : unknown)
    for (int callee : reachable)
      if (!interrupts_[callee]) pointers.emplace(caller, callee);
  // Functions that call one another by name would overwrite each other's frames.
  std::vector<std::vector<int>> callees(n);
  // A function calls itself with its frame saved where it saves it on the run-time library's
  // frame stack (c_fpush, used for nothing else).
  selfcallers_.assign(n, false);
  for (auto [caller, callee] : named)
    if (caller != callee) callees[caller].push_back(callee);
  for (auto [caller, callee] : named)
    if (nodenames_[callee] == kFramePushRoutine) selfcallers_[caller] = true;
  for (const auto& component : components(callees)) {
    if (component.size() < 2) continue;
    for (int v : component) cycle_.push_back(nodenames_[v]);
    return false;
  }
  // The compiler writes no edge for a call of a function by itself, whose frame it saves around
  // the call: an edge from a function to itself is a call from assembly, which saves nothing, so
  // the inner call would run on the outer one's frame. A function without a frame may.
  std::vector<bool> framed(n, false);
  for (std::size_t f = 0; f < frames_.size(); ++f)
    if (frames_[f].size() > 0) framed[framenode[f]] = true;
  for (auto [caller, callee] : named)
    if (caller == callee && framed[caller]) {
      unsaved_ = nodenames_[caller];
      return false;
    }
  std::set<std::pair<int, int>> direct(calls.begin(), calls.end());
  for (auto [caller, callee] : named)
    if (caller != callee) direct.emplace(caller, callee);
  for (auto [caller, callee] : calls) callees[caller].push_back(callee);
  for (auto [caller, callee] : pointers) callees[caller].push_back(callee);
  if (!backinto(callees, direct, pointers)) return false;
  callees_ = callees;
  nodeframe_.assign(n, -1);
  for (std::size_t f = 0; f < frames_.size(); ++f) nodeframe_[framenode[f]] = static_cast<int>(f);

  // A frame that both the main line (what runs from main and the functions nothing calls) and
  // an interrupt function reach would be overwritten by an interrupt that comes while it is in
  // use.
  std::vector<int> irqroots, mainroots;
  std::vector<bool> called = callednodes();
  for (int v = 0; v < n; ++v) {
    if (interrupts_[v]) irqroots.push_back(v);
    else if (!called[v]) mainroots.push_back(v);
  }
  // The node each node was first reached from: -1 for a root, -2 for none.
  auto reach = [&](const std::vector<int>& roots) {
    std::vector<int> from(n, -2);
    std::deque<int> queue;
    for (int root : roots) {
      from[root] = -1;
      queue.push_back(root);
    }
    while (!queue.empty()) {
      int v = queue.front();
      queue.pop_front();
      for (int w : callees[v])
        if (from[w] == -2 && !interrupts_[w]) {
          from[w] = v;
          queue.push_back(w);
        }
    }
    return from;
  };
  auto path = [&](const std::vector<int>& from, int v) {
    std::vector<std::string> names;
    for (; v >= 0; v = from[v]) names.push_back(nodenames_[v]);
    std::reverse(names.begin(), names.end());
    return names;
  };
  std::vector<int> frominterrupt = reach(irqroots), frommain = reach(mainroots);
  for (std::size_t f = 0; f < frames_.size(); ++f) {
    int v = framenode[f];
    if (frames_[f].size() > 0 && !interrupts_[v] && frominterrupt[v] != -2 && frommain[v] != -2)
      shared_.push_back({path(frominterrupt, v), path(frommain, v)});
  }
  if (!shared_.empty()) return false;

  // What can run at any moment: interrupt functions, functions taken as values, and their callees.
  for (int v : irqroots) ownroots.push_back(v);
  std::vector<bool> own(n, false);
  std::deque<int> queue(ownroots.begin(), ownroots.end());
  while (!queue.empty()) {
    int v = queue.front();
    queue.pop_front();
    if (own[v]) continue;
    own[v] = true;
    queue.insert(queue.end(), callees[v].begin(), callees[v].end());
  }

  for (std::size_t f = 0; f < frames_.size(); ++f) frames_[f].own = own[framenode[f]];
  fit(0, [](std::uint32_t at, std::uint32_t) { return at; });
  return true;
}

// The overlay: each component starts above every component that calls it; its members'
// blocks follow one another, each where `next` finds room for it; the frames of their own go
// above the overlay.
void FrameLayout::fit(std::uint32_t base, const Fit& next) {
  const int n = static_cast<int>(callees_.size());
  std::vector<std::vector<int>> order = components(callees_);
  std::vector<int> component(n);
  for (std::size_t c = 0; c < order.size(); ++c)
    for (int v : order[c]) component[v] = static_cast<int>(c);
  auto place = [&](Frame& frame, std::uint32_t at) {
    frame.offset = frame.size() ? next(base + at, frame.size()) - base : at;
    return frame.offset + frame.size();
  };
  std::vector<std::uint32_t> start(order.size(), 0);
  std::uint32_t overlay = 0;
  for (std::size_t c = 0; c < order.size(); ++c) {
    std::uint32_t at = start[c];
    for (int v : order[c]) {
      if (nodeframe_[v] < 0 || frames_[nodeframe_[v]].own) continue;
      at = place(frames_[nodeframe_[v]], at);
    }
    overlay = std::max(overlay, at);
    for (int v : order[c])
      for (int w : callees_[v])
        if (component[w] != static_cast<int>(c)) start[component[w]] = std::max(start[component[w]], at);
  }
  size_ = overlay;
  for (Frame& frame : frames_)
    if (frame.own) size_ = place(frame, size_);
}

// A way back into a function other than its call of itself by name: through a table, or a
// call through a pointer that may reach it (`pointers`, each such call and where it may go).
bool FrameLayout::backinto(const std::vector<std::vector<int>>& callees, const std::set<std::pair<int, int>>& direct,
                           const std::set<std::pair<int, int>>& pointers) {
  for (const auto& component : components(callees)) {
    int start = -1;
    for (int v : component)
      if (!istable(nodenames_[v])) {
        start = v;
        break;
      }
    if (start < 0 || (component.size() < 2 && !pointers.count({start, start}))) continue;
    std::vector<int> way = wayback(callees, start);
    way.push_back(start);
    for (std::size_t i = 0; i < way.size(); ++i) {
      std::pair<int, int> step = {i ? way[i - 1] : -1, way[i]};
      // A step that a call by name or through a table also makes is shown as that.
      recursion_.push_back({nodenames_[way[i]], pointers.count(step) && !direct.count(step)});
    }
    return false;
  }
  return true;
}

// The nodes that something calls: main is the start-up code's, a root of the main line whatever
// else may call it.
std::vector<bool> FrameLayout::callednodes() const {
  std::vector<bool> called(callees_.size(), false);
  for (std::size_t v = 0; v < callees_.size(); ++v)
    for (int w : callees_[v])
      if (static_cast<std::size_t>(w) != v && nodenames_[w] != kMainFunction) called[w] = true;
  return called;
}

StackNeed FrameLayout::stack(std::uint32_t routine) const {
  const int n = static_cast<int>(callees_.size());
  // Each component's need below its entry, callees first (a laid-out graph holds no cycle, so
  // a component is one function or table): the deepest way out of it, 2 bytes for a call
  // (nothing for the step into a table, which is no call).
  std::vector<std::vector<int>> order = components(callees_);
  std::vector<int> component(n);
  for (std::size_t c = 0; c < order.size(); ++c)
    for (int v : order[c]) component[v] = static_cast<int>(c);
  auto cost = [&](int w) { return istable(nodenames_[w]) ? 0u : 2u; };
  std::vector<std::uint32_t> need(order.size(), 0);
  std::vector<int> next(order.size(), -1);  // the callee the deepest way goes on to
  for (std::size_t c = order.size(); c-- > 0;) {
    std::uint32_t functions = 0, own = 0, out = 0;
    for (int v : order[c]) {
      if (!istable(nodenames_[v])) ++functions;
      if (isroutine(nodenames_[v]) && nodeframe_[v] < 0) own = routine;
      for (int w : callees_[v]) {
        if (component[w] == static_cast<int>(c) || interrupts_[w]) continue;
        std::uint32_t via = cost(w) + need[component[w]];
        if (next[c] < 0 || via > out) {
          out = via;
          next[c] = w;
        }
      }
    }
    need[c] = std::max(own, (functions > 1 ? 2 * (functions - 1) : 0) + out);
  }
  auto chain = [&](int v) {
    std::vector<std::string> names = {nodenames_[v]};
    for (int c = component[v]; next[c] >= 0; c = component[next[c]]) names.push_back(nodenames_[next[c]]);
    return names;
  };
  std::vector<bool> called = callednodes();
  StackNeed result;
  std::uint32_t mainline = 0, interrupt = 0;
  for (int v = 0; v < n; ++v) {
    if (interrupts_[v]) {
      // The 68HC05 stacks PC, X, A and CC for an interrupt.
      std::uint32_t bytes = 5 + need[component[v]];
      if (result.interrupt.empty() || bytes > interrupt) {
        interrupt = bytes;
        result.interrupt = chain(v);
      }
    } else if (!called[v]) {
      std::uint32_t bytes = cost(v) + need[component[v]];
      if (result.mainline.empty() || bytes > mainline) {
        mainline = bytes;
        result.mainline = chain(v);
      }
    }
  }
  // A main that calls nothing is in no call record, yet the start-up code's call of it keeps
  // its return address on the stack under everything else.
  if (result.mainline.empty()) {
    mainline = 2;
    result.mainline = {std::string(kMainFunction)};
  }
  result.bytes = mainline + interrupt;
  // The stack at a component's entry from the main line, callers first (the start-up code's
  // call of main among it); the deepest of those through a self-caller, with its need below.
  std::vector<std::uint32_t> above(order.size(), 0);
  std::vector<bool> reached(order.size(), false);
  std::uint32_t deepest = 0;
  bool recursive = false;
  for (std::size_t c = 0; c < order.size(); ++c) {
    std::uint32_t functions = 0;
    for (int v : order[c]) {
      if (interrupts_[v]) continue;
      if (!istable(nodenames_[v])) ++functions;
      if (!called[v] && cost(v) > above[c]) above[c] = cost(v);
      if (!called[v]) reached[c] = true;
    }
    if (!reached[c]) continue;
    for (int v : order[c]) {
      if (interrupts_[v]) continue;
      if (selfcallers_[v]) {
        recursive = true;
        deepest = std::max(deepest, above[c] + need[c]);
      }
      for (int w : callees_[v]) {
        std::size_t d = static_cast<std::size_t>(component[w]);
        if (d == c || interrupts_[w]) continue;
        above[d] = std::max(above[d], above[c] + (functions > 1 ? 2 * (functions - 1) : 0) + cost(w));
        reached[d] = true;
      }
    }
  }
  result.selfcalls = recursive ? deepest + interrupt : result.bytes;
  for (int v = 0; v < n; ++v) {
    if (selfcallers_[v] && nodeframe_[v] >= 0) {
      const Frame& frame = frames_[nodeframe_[v]];
      result.selfcallers.emplace_back(nodenames_[v], frame.saved.value_or(frame.size()));
    }
    if (interrupts_[v])
      for (int w : callees_[v])
        if (nodenames_[w] == kWorkSaveRoutine) result.interruptrecord = true;
  }
  return result;
}

}  // namespace ld05
