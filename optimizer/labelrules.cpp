// The label rules: a branch to the very next label, cross jumping, a common first
// instruction hoisted above a conditional branch, and a store moved out of a loop.
#include <algorithm>

#include "optimizer/rules.h"
#include "optimizer/tables.h"

namespace co05 {

namespace {

// The instruction just before a label when the flow falls from it into the label.
Line* fallinto(OptContext& ctx, Line* label) {
  Line* before = previnsn(ctx, label);
  return before && fallsthrough(before) ? before : nullptr;
}

bool isjump(const Line* line) { return isbranch(line) && !(line->used & rPC); }

}  // namespace

// B6: a branch to the label that directly follows it.
bool ruleB6(OptContext& ctx, Line* label) {
  if (!ruleon(ctx, "B6")) return false;
  Line* branch = label->prev;
  while (branch && (branch->kind & kText)) {
    seen(ctx, branch);
    branch = branch->prev;
  }
  seen(ctx, branch);
  if (!isinsn(branch) || branch->link != label || isprotected(branch)) return false;
  if ((branch->set & fC) && !isdead(ctx, label, fC)) return false;
  destroy(ctx, branch);
  return true;
}

// F0: the same last instruction on several paths into a label is kept once.
bool ruleF0(OptContext& ctx, Line* label) {
  if (!ruleon(ctx, "F0") || !retryphase(ctx) || isprotected(label)) return false;
  Line* fall = fallinto(ctx, label);
  std::vector<Line*> jumps;  // the instruction before each jump to the label, last reference first
  bool mixed = false;        // a reference that cannot take part
  for (auto ref = label->refs.rbegin(); ref != label->refs.rend(); ++ref) {
    seen(ctx, *ref);
    if (!isjump(*ref)) {
      mixed = true;
      continue;
    }
    Line* before = (*ref)->prev;
    while (before && (before->kind & kText)) {
      seen(ctx, before);
      before = before->prev;
    }
    seen(ctx, before);
    if (!before || islabel(before)) return false;
    jumps.push_back(before);
  }
  auto usable = [](const Line* line) {
    return isinsn(line) && !isprotected(line) && !(line->set & (eBranch | eEnd)) && !(line->kind & kBareCall);
  };
  Line* pattern = fall && usable(fall) ? fall : nullptr;
  auto matches = [&](Line* p) { return pattern && p != pattern && usable(p) && sameinsn(p, pattern); };
  int count = pattern ? static_cast<int>(std::count_if(jumps.begin(), jumps.end(), matches)) : 0;
  if (count == 0) {
    pattern = nullptr;
    for (Line* j : jumps)
      if (usable(j)) {
        pattern = j;
        break;
      }
    count = pattern ? static_cast<int>(std::count_if(jumps.begin(), jumps.end(), matches)) : 0;
    if (count == 0) return false;
    mixed = mixed || fall;
  }
  bool every = !mixed && count + 1 == static_cast<int>(jumps.size()) + (fall ? 1 : 0) && (!fall || fall == pattern);
  // The debug line of a removed instruction follows the instruction it now shares.
  auto movedline = [&](Line* removed, Line* after) {
    Line* before = removed->prev;
    if (before && (before->kind & kText) && before->text.starts_with("\t.dline")) moveafter(ctx, before, after);
  };
  if (every) {
    Line* copy = newline(ctx, linetext(pattern), label, false);
    if (isprotected(pattern)) copy->kind |= kProtected;
    for (Line* j : jumps)
      if (j != pattern) {
        movedline(j, label);
        destroy(ctx, j);
      }
    movedline(pattern, label);
    delline(ctx, pattern);
    return true;
  }
  Line* target = newlclabel(ctx, pattern, count);
  for (Line* j : jumps) {
    if (!matches(j)) continue;
    Line* jump = j->next;
    while (!isinsn(jump)) jump = jump->next;
    movedline(j, target);
    destroy(ctx, j);
    touched(ctx, jump);
    jump->kind = static_cast<std::uint16_t>((jump->kind & ~kIndexMask) | insnindex("jbr"));
    retarget(ctx, jump, target);
  }
  return true;
}

// M3: a load after a label that every path into the label already made (or all paths but one
// jump) runs only where it is needed.
bool ruleM3(OptContext& ctx, Line* label) {
  if (!ruleon(ctx, "M3") || !retryphase(ctx)) return false;
  Line* fall = fallinto(ctx, label);
  if (!fall || isprotected(label)) return false;
  for (Line* ref : label->refs) {
    seen(ctx, ref);
    if (!isinsn(ref)) return false;
  }
  std::uint16_t written = 0, read = 0;
  bool aftercall = false;
  for (Line* s = nextinsn(ctx, label, kStopAtLabel); s; s = nextinsn(ctx, s, kStopAtLabel)) {
    if (s->set & (eStore | eRmw | rPC)) return false;
    bool load = ismnemonic(s, "lda") || ismnemonic(s, "ldx");
    std::uint16_t reg = ismnemonic(s, "ldx") ? rX : rA;
    Line* after = load ? nextinsn(ctx, s, kStopAtLabel | kNoJumps) : nullptr;
    // Moved up, the load no longer sets the flags where it stood: a later reader past an
    // instruction that leaves them (tax, a store) would see another path's flags.
    bool candidate = load && !(written & reg) && !(read & (reg | kFlags)) && !(s->used & otherreg(reg)) &&
                     !isprotected(s) && !(after && (after->used & kFlags)) && !((s->used & rSP) && aftercall) &&
                     deadafter(ctx, s, s->set & kFlags);
    if (candidate) {
      std::string_view cell = s->text;
      const char* store = reg == rA ? "sta" : "stx";
      auto has = [&](Line* first) {
        return allpathsback(ctx, first, [&](Line* p, unsigned&) {
          if (sameinsn(p, s) || (ismnemonic(p, store) && p->text == cell)) return Back::found;
          if (p->set & reg) return Back::fail;
          if ((touches(ctx, p, cell) && (p->set & (eStore | eRmw))) || callslike(p) || ((p->set & (eStore | eRmw)) && indexed(p)))
            return Back::fail;
          return Back::more;
        });
      };
      Line* lacking = nullptr;
      int lacks = has(fall) ? 0 : 1;
      bool usable = lacks == 0;
      for (Line* ref : label->refs) {
        if (has(ref->prev)) continue;
        ++lacks;
        lacking = ref;
        usable = usable && isbranch(ref) && !(ref->used & rPC) && !isprotected(ref);
      }
      if (lacks == 0) {
        moveafter(ctx, s, label->prev);
        modified(ctx);
        return true;
      }
      if (lacks == 1 && usable && lacking) {
        moveafter(ctx, s, lacking->prev);
        modified(ctx);
        return true;
      }
    }
    written |= s->set;
    read |= s->used;
    aftercall = aftercall || callslike(s);
  }
  return false;
}

// M2: a conditional branch whose two successors start alike runs that instruction once before
// it.
bool ruleM2(OptContext& ctx, Line* label) {
  if (!ruleon(ctx, "M2") || !retryphase(ctx)) return false;
  Line* before = previnsn(ctx, label);
  if (!before || fallsthrough(before) || !onlyentry(label)) return false;
  Line* branch = label->refs[0];
  seen(ctx, branch);
  if (!isconditional(branch) || isprotected(branch)) return false;
  Line* first = nextinsn(ctx, label, kStopAtLabel);
  Line* other = nextinsn(ctx, branch, kStopAtLabel | kNoJumps);
  if (!first || !other || first == other || !sameinsn(first, other) || isprotected(first) || isprotected(other)) return false;
  if (first->set & (branch->used | eStore | eRmw | eBranch | eEnd | rPC | rSP)) return false;
  if (first->used & branch->set & ~rPC) return false;
  if ((branch->set & fC) && (first->set & fC) && !(deadafter(ctx, first, fC) && deadafter(ctx, other, fC))) return false;
  moveafter(ctx, first, branch->prev);
  destroy(ctx, other);
  return true;
}

// S5: a store in a loop whose value nothing in the loop reads is made once, when the loop is
// left.
bool ruleS5(OptContext& ctx, Line* label) {
  if (!ruleon(ctx, "S5") || !retryphase(ctx) || label->refs.size() != 1 || outsideentry(label)) return false;
  Line* back = label->refs[0];
  seen(ctx, back);
  if (!isbranch(back) || isprotected(back) || !(back->kind & kBackRef)) return false;
  bool exitsbybranch = isconditional(back);
  Line* exit = back->next;
  while (exit && (exit->kind & kText)) {
    seen(ctx, exit);
    exit = exit->next;
  }
  seen(ctx, exit);
  if (!islabel(exit)) exit = nullptr;
  // The body: calls and stores through X may reach any cell, so the loop is left alone.
  std::vector<Line*> body, exits;
  for (Line* p = label->next; p != back; p = p->next) {
    if (!p) return false;
    seen(ctx, p);
    if (islabel(p)) return false;  // a second way into the body
    if (!isinsn(p)) continue;
    if (iscall(p) || (p->kind & kBareCall) || (p->set & eEnd)) return false;
    if (indexed(p)) return false;
    if (isbranch(p)) {
      if (!exit || p->link != exit || isprotected(p)) return false;
      exits.push_back(p);
    }
    body.push_back(p);
  }
  if (!exitsbybranch && exits.empty()) return false;  // a loop never left keeps its stores
  for (std::uint16_t reg : {std::uint16_t(rA), std::uint16_t(rX)}) {
    const char* store = reg == rA ? "sta" : "stx";
    for (auto s = body.rbegin(); s != body.rend(); ++s) {
      Line* candidate = *s;
      if (!ismnemonic(candidate, store) || isprotected(candidate)) {
        if ((*s)->set & reg) break;  // the register changes between the store and the back edge
        continue;
      }
      std::string_view operand = candidate->text;
      bool alone = std::none_of(body.begin(), body.end(), [&](Line* p) { return p != candidate && touches(ctx, p, operand); });
      // Every way out of the loop passes the store after it ran in the same round. The exits
      // lie in the body, before the back edge.
      bool exitsafter = std::all_of(exits.begin(), exits.end(), [&](Line* e) {
        for (Line* p = candidate; p != back; p = p->next)
          if (p == e) return true;
        return false;
      });
      std::uint16_t flags = candidate->set & kFlags;
      Line* before = previnsn(ctx, candidate);
      bool flagsok = deadafter(ctx, candidate, flags) || (before && (before->set & reg) && (before->set & flags) == flags);
      if (!alone || !exitsafter || !flagsok) break;
      moveafter(ctx, candidate, back);
      modified(ctx);
      if (!exits.empty()) {
        Line* target = newlclabel(ctx, candidate, static_cast<int>(exits.size()));
        for (Line* e : exits) retarget(ctx, e, target);
      }
      return true;
    }
  }
  return false;
}

}  // namespace co05
