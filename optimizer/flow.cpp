// The walks over a unit's control flow: the next instruction to run, an instruction that can
// run just before, whether registers and flags are still needed, and new local labels.
//
// Loops are cut by visit marks on label lines (mark 1 for the forward and backward walks,
// mark 2 for liveness), which are cleared before each rule; the backward walk keeps the
// branches still to explore on a pending stack of 16 slots and gives up beyond them.
#include <cstdio>

#include "optimizer/context.h"

namespace co05 {

namespace {
std::vector<Line*>& markedby(OptContext& ctx, std::uint16_t bit) { return ctx.marked[bit == kMark1 ? 0 : 1]; }
}  // namespace

void setmark(OptContext& ctx, Line* label, std::uint16_t bit) {
  if (!(label->kind & bit)) markedby(ctx, bit).push_back(label);
  label->kind |= bit;
}

void clearmarks(OptContext& ctx, std::uint16_t bits) {
  for (std::uint16_t bit : {kMark1, kMark2}) {
    if (!(bits & bit)) continue;
    for (Line* label : markedby(ctx, bit)) label->kind &= static_cast<std::uint16_t>(~bit);
    markedby(ctx, bit).clear();
  }
}

Line* previnsn(OptContext& ctx, Line* line) {
  seen(ctx, line);
  for (Line* p = line->prev; p; p = p->prev) {
    seen(ctx, p);
    if (isinsn(p)) return p;
    if (islabel(p)) return nullptr;
  }
  return nullptr;
}

Line* previnsn(Line* line) {
  for (Line* p = line->prev; p; p = p->prev) {
    if (isinsn(p)) return p;
    if (islabel(p)) return nullptr;
  }
  return nullptr;
}

Line* nextinsn(OptContext& ctx, Line* p, unsigned mode) {
  for (;;) {
    seen(ctx, p);
    if (!(mode & kNoJumps) && isinsn(p)) {
      if (p->set & eEnd) return nullptr;
      if (isbranch(p) && !(p->used & rPC)) {
        Line* label = p->link;
        seen(ctx, label);
        if (label->kind & kMark1) return nullptr;  // a loop
        setmark(ctx, label, kMark1);
        if (mode & kLabels) return label;
        p = label;
      }
    }
    p = p->next;
    if (!p) return nullptr;
    seen(ctx, p);
    if (islabel(p)) {
      if (mode & kLabels) return p;
      if (mode & kStopAtLabel) return nullptr;
      continue;
    }
    if (isinsn(p)) return p;
  }
}

bool pushrefs(OptContext& ctx, Line* line) {
  if (isinsn(line)) {
    for (int i = 0; i < kPendingSlots; ++i)
      if ((ctx.pendingmask & (1u << i)) && ctx.pending[static_cast<std::size_t>(i)] == line) {
        ctx.pendingmask &= static_cast<std::uint16_t>(~(1u << i));
        return true;
      }
    return false;
  }
  if (line->kind & kMark1) return true;  // explored already
  if (ctx.pendingmask == 0xFFFF) return false;
  setmark(ctx, line, kMark1);
  for (auto ref = line->refs.rbegin(); ref != line->refs.rend(); ++ref) {
    int slot = 0;
    while (slot < kPendingSlots && (ctx.pendingmask & (1u << slot))) ++slot;
    if (slot == kPendingSlots) return false;
    ctx.pending[static_cast<std::size_t>(slot)] = *ref;
    ctx.pendingmask |= static_cast<std::uint16_t>(1u << slot);
  }
  return true;
}

Line* popnext(OptContext& ctx, bool reset) {
  if (reset) {
    ctx.pendingmask = 0;
    clearmarks(ctx, kMark1);
    return nullptr;
  }
  for (int i = 0; i < kPendingSlots; ++i)
    if (ctx.pendingmask & (1u << i)) {
      ctx.pendingmask &= static_cast<std::uint16_t>(~(1u << i));
      return ctx.pending[static_cast<std::size_t>(i)];
    }
  return nullptr;
}

Line* prevflow(OptContext& ctx, Line* p, bool follow) {
  // A walk without the pending stack goes on from the line it returned; a label it passes a
  // second time is a loop that no instruction of the walk ends (code that nothing reaches,
  // say), and the walk gives none there rather than go round for ever.
  if (!follow && p != ctx.backlast) ++ctx.backwalk;
  ctx.backlast = nullptr;
  for (;;) {
    p = p->prev;
    if (!p) return nullptr;
    if (isinsn(p)) {
      if (follow && isbranch(p)) pushrefs(ctx, p);
      if (!follow) ctx.backlast = p;
      return p;
    }
    if (!islabel(p)) continue;
    if (outsideentry(p)) return nullptr;
    Line* before = p->prev;
    while (before && !isinsn(before) && !islabel(before)) before = before->prev;
    if (!before || islabel(before)) return nullptr;
    if (fallsthrough(before)) {
      if (!follow || !pushrefs(ctx, p)) return nullptr;
      p = before->next;
      continue;
    }
    Line* branch = nullptr;
    if (p->refs.size() == 1) {
      if (ctx.loopguard) {
        if (p->kind & kMark1) return nullptr;
        setmark(ctx, p, kMark1);
      }
      if (!follow) {
        if (p->backwalk == ctx.backwalk) return nullptr;
        p->backwalk = ctx.backwalk;
      }
      branch = p->refs[0];
    } else {
      if (!follow || !pushrefs(ctx, p)) return nullptr;
      branch = popnext(ctx, false);
    }
    if (!isinsn(branch)) return nullptr;  // a table row
    // The branch itself runs just before; it may be the unit's last line.
    if (follow) pushrefs(ctx, branch);
    if (!follow) ctx.backlast = branch;
    return branch;
  }
}

namespace {

bool deadwalk(OptContext& ctx, Line* p, std::uint16_t mask) {
  for (;;) {
    if (!mask) return true;
    while (p && !isinsn(p)) {
      seen(ctx, p);
      if (islabel(p) && (p->kind & kMark2)) return true;
      p = p->next;
    }
    if (!p) return false;
    seen(ctx, p);
    if (isbranch(p)) {
      Line* label = p->link;
      seen(ctx, label);
      if (!(p->used & rPC)) {
        if (label->kind & kMark2) return true;
        setmark(ctx, label, kMark2);
        p = label->next;
        continue;
      }
      if (!(label->kind & kMark2)) {
        setmark(ctx, label, kMark2);
        if (!deadwalk(ctx, label->next, mask)) return false;
      }
    }
    if (p->used & mask) return false;
    mask &= static_cast<std::uint16_t>(~p->set);
    if (p->set & eEnd) return mask == 0;
    p = p->next;
  }
}

}  // namespace

bool isdead(OptContext& ctx, Line* line, std::uint16_t mask) {
  clearmarks(ctx, kMark2);
  return line ? deadwalk(ctx, line, mask) : false;
}

bool deadafter(OptContext& ctx, Line* line, std::uint16_t mask) { return isdead(ctx, line->next, mask); }

Line* newlclabel(OptContext& ctx, Line* before, int count) {
  char text[16];
  std::snprintf(text, sizeof text, "LC%03d:", ++ctx.lclabels);
  Line* label = parseline(ctx, text);
  insertafter(ctx, before->prev, label);
  label->refs.reserve(static_cast<std::size_t>(count));
  Line* after = nullptr;  // the nearest label before it that has references
  for (Line* p = label->prev; p; p = p->prev)
    if (islabel(p) && !p->refs.empty()) {
      after = p;
      break;
    }
  if (after) {
    label->nextlabel = after->nextlabel;
    after->nextlabel = label;
  } else {
    label->nextlabel = ctx.firstlabel;
    ctx.firstlabel = label;
  }
  label->prevlabel = after;
  if (label->nextlabel) label->nextlabel->prevlabel = label;
  if (!ctx.labelnames.emplace(labelname(label), label).second) ctx.twicenamed = true;
  if (ctx.tracking) {
    // Its place lies between its neighbours' in the label list; the label phase tries it next.
    std::int64_t low = after ? after->key : label->nextlabel ? label->nextlabel->key - (std::int64_t{2} << 32) : 0;
    std::int64_t high = label->nextlabel ? label->nextlabel->key : low + (std::int64_t{2} << 32);
    label->key = low + (high - low) / 2;
    if (label->key == low || !ctx.labelkeys.emplace(label->key, label).second) ctx.rekey = true;
    if (label->key < ctx.dirty) ctx.dirty = label->key;
  }
  return label;
}

}  // namespace co05
