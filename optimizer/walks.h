// The backward search over every path into a line, used by the rules that must know what
// each predecessor left in a register.
//
// The visitor sees the instructions of each path nearest first, with a state word of its own
// that each path inherits from the common part it branched from. A label splits the path into
// its fall-through predecessor and each branch that refers to it; a label met twice is already
// being explored (a loop), and a table reference, the head of the unit, a label that code
// outside the unit may reach (whose ways in are not all known) or more than `kPendingSlots`
// open branches make the whole search fail.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace co05 {

// `first` is the first line to look at: the line before the one the search is for.
template <class Visit>
bool allpathsback(OptContext& ctx, Line* first, Visit visit) {
  std::vector<std::pair<Line*, unsigned>> todo{{first, 0u}};  // lines to visit, inclusive
  std::vector<Line*> visited;
  int opened = 0;
  while (!todo.empty()) {
    auto [p, state] = todo.back();
    todo.pop_back();
    for (bool more = true; more;) {
      if (!p) return false;  // the unit's entry: what came before is unknown
      seen(ctx, p);
      if (isinsn(p)) {
        Back answer = visit(p, state);
        if (answer == Back::fail) return false;
        if (answer == Back::found) break;
        p = p->prev;
        continue;
      }
      if (!islabel(p)) {
        p = p->prev;
        continue;
      }
      if (std::find(visited.begin(), visited.end(), p) != visited.end()) break;
      // The function's entry, a label of #asm text: the paths into it are not all here.
      if (outsideentry(p)) return false;
      visited.push_back(p);
      for (Line* ref : p->refs) {
        seen(ctx, ref);
        if (!isinsn(ref)) return false;
        if (++opened > kPendingSlots) return false;
        todo.emplace_back(ref, state);
      }
      Line* before = p->prev;
      while (before && !isinsn(before) && !islabel(before)) {
        seen(ctx, before);
        before = before->prev;
      }
      seen(ctx, before);
      if (before && isinsn(before) && !fallsthrough(before)) more = false;
      p = p->prev;
    }
  }
  return true;
}

}  // namespace co05
