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

// The function a frame belongs to: its name without ".L".
std::string function(const std::string& frame) {
  const std::size_t n = frame.size();
  const std::size_t s = handoff::kFrameSuffix.size();
  return n > s && frame.compare(n - s, s, handoff::kFrameSuffix) == 0 ? frame.substr(0, n - s) : frame;
}

bool istable(const std::string& name) {
  const std::size_t s = handoff::kTableSuffix.size();
  return name.size() > s && name.compare(name.size() - s, s, handoff::kTableSuffix) == 0;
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

}  // namespace

// The two forms of support/handoff.h:
// frame = count "," count ("," | ";" | 0x06 ";" 0x06) name
// edge = [caller] ":" [callee]
FrameLayout::Added FrameLayout::add(const std::string& text, const std::string& origin) {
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
    frame.name = std::string(rest);
    if (auto earlier = byname_.find(frame.name); earlier != byname_.end()) {
      twice_ = frames_[earlier->second];
      return Added::twice;
    }
    byname_[frame.name] = static_cast<int>(frames_.size());
    frames_.push_back(std::move(frame));
    return Added::record;
  }
  std::size_t colon = text.find(handoff::kEdgeSeparator);
  if (colon == std::string::npos || text.size() == handoff::kEdgeSeparator.size()) return Added::malformed;
  edges_.emplace_back(text.substr(0, colon), text.substr(colon + handoff::kEdgeSeparator.size()));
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
  for (const Frame& frame : frames_) framenode.push_back(node(function(frame.name)));
  std::vector<std::pair<int, int>> named, calls;  // calls by name; through tables and pointers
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
  for (int caller : unknown)
    for (int callee : reachable) calls.emplace_back(caller, callee);
  const int n = static_cast<int>(nodenames_.size());
  // Functions that call one another by name would overwrite each other's frames.
  std::vector<std::vector<int>> callees(n);
  for (auto [caller, callee] : named)
    if (caller != callee) callees[caller].push_back(callee);
  for (const auto& component : components(callees)) {
    if (component.size() < 2) continue;
    for (int v : component) cycle_.push_back(nodenames_[v]);
    return false;
  }
  for (auto [caller, callee] : calls) callees[caller].push_back(callee);

  // What can run at any moment: interrupt functions, functions taken as values, and their callees.
  for (std::size_t f = 0; f < frames_.size(); ++f)
    if (frames_[f].interrupt) ownroots.push_back(framenode[f]);
  std::vector<bool> own(n, false);
  std::deque<int> queue(ownroots.begin(), ownroots.end());
  while (!queue.empty()) {
    int v = queue.front();
    queue.pop_front();
    if (own[v]) continue;
    own[v] = true;
    queue.insert(queue.end(), callees[v].begin(), callees[v].end());
  }

  std::vector<int> nodeframe(n, -1);
  for (std::size_t f = 0; f < frames_.size(); ++f) nodeframe[framenode[f]] = static_cast<int>(f);

  // The overlay: each component starts above every component that calls it; its members'
  // blocks follow one another.
  std::vector<std::vector<int>> order = components(callees);
  std::vector<int> component(n);
  for (std::size_t c = 0; c < order.size(); ++c)
    for (int v : order[c]) component[v] = static_cast<int>(c);
  std::vector<std::uint32_t> start(order.size(), 0);
  std::uint32_t overlay = 0;
  for (std::size_t c = 0; c < order.size(); ++c) {
    std::uint32_t at = start[c];
    for (int v : order[c]) {
      if (own[v] || nodeframe[v] < 0) continue;
      frames_[nodeframe[v]].offset = at;
      at += frames_[nodeframe[v]].size();
    }
    overlay = std::max(overlay, at);
    for (int v : order[c])
      for (int w : callees[v])
        if (component[w] != static_cast<int>(c)) start[component[w]] = std::max(start[component[w]], at);
  }

  size_ = overlay;
  for (std::size_t f = 0; f < frames_.size(); ++f) {
    if (!own[framenode[f]]) continue;
    frames_[f].own = true;
    frames_[f].offset = size_;
    size_ += frames_[f].size();
  }
  return true;
}

}  // namespace ld05
