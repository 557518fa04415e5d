// Prediction of the settled layout from the first pass.
//
// With branch optimisation the first pass gives every forward branch its long form, so the
// second pass moves most labels and a third is needed to emit the settled code. While the first
// pass runs, the encoder and the expression reader record here, in source order, each label and
// each instruction with what decides its size (a branch, brset/brclr or jmp/jsr target as a
// symbol and an addend). `predictlayout` then replays the passes on that record alone, with the
// encoder's own rules for the long and short forms and its estimate of targets not yet reached,
// until a replayed pass moves nothing, and leaves the labels and instruction addresses as that
// pass found them. The next real pass then starts where the repeated passes would have arrived
// and, as it checks every label and address, normally ends the assembly at once.
//
// The record is given up (and the passes run as before) when a size may depend on something it
// does not follow: a value that moves with the layout used anywhere but in an instruction's
// operand or stored as data (conditionals, `equ`, `ds`), `org`, `even`, `align`, an absolute
// section, a forward reference that becomes a zero-page or absolute symbol.
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "asm/context.h"

namespace ca05 {

namespace {

constexpr std::uint8_t kJmpExt = 0xCC, kBra = 0x20, kBsr = 0xAD, kBrn = 0x21;
constexpr int kMaxReplays = 18;  // replayed passes stay below the encoder's grow-only pass

bool inrange(std::int64_t d) { return d >= -128 && d <= 127; }

// The state of a replay, updated in place: a label's value is the one of the pass before
// until the replayed pass reaches its definition.
struct Replay {
  const std::vector<LayoutItem>& items;
  std::vector<int> slot;              // per item: label slot of its symbol, or -1
  std::vector<std::int64_t> value;    // per label
  std::vector<int> seen;              // pass that last defined the label
  std::vector<std::uint32_t> addr;    // per instruction
  std::vector<std::uint8_t> size;
};

using Stubs = std::unordered_map<StubKey, std::int64_t, StubHash>;

// The size the encoder gives the instruction `it` of section `here` in pass `pass` at `at`
// (`old` in the pass before), with the labels of `r` and the jump stubs emitted so far; records
// the stubs it emits.
int sitesize(Replay& r, const LayoutItem& it, const AsmSection* here, int pass, std::int64_t old, std::int64_t at, Stubs& stubs) {
  int s = r.slot[&it - r.items.data()];
  bool defined = it.sym == nullptr || s >= 0;
  bool reached = s >= 0 && r.seen[s] == pass;
  std::int64_t value = it.addend + (s < 0 ? 0 : r.value[s]);
  AsmSection* section = s >= 0 ? it.sym->section : nullptr;
  std::int64_t estimate = value + (s >= 0 && !reached ? at - old : 0);
  bool known = defined && section == here && s >= 0;
  StubKey key{static_cast<std::int32_t>(value), it.sym, section};
  auto stubnear = [&](int length) {
    auto found = stubs.find(key);
    return known && found != stubs.end() && inrange(found->second - at - length);
  };
  switch (it.form) {
    case LayoutForm::branch: {
      bool far = !known || !inrange(estimate - at - 2);
      if (it.opcode == kBrn || !far) return 2;
      if (it.opcode == kBra) {
        stubs[key] = at;
        return 3;
      }
      if (it.opcode == kBsr) return 3;
      if (stubnear(2)) return 2;
      stubs[key] = at + 2;
      return 5;
    }
    case LayoutForm::bitbranch: {
      if (known && inrange(estimate - at - 3)) return 3;
      if (stubnear(3)) return 3;
      stubs[key] = at + 3;
      return 6;
    }
    case LayoutForm::jump:
      if (known && inrange(estimate - at - 2)) return 2;
      if (it.opcode == kJmpExt && known) stubs[key] = at;
      return 3;
    default:
      return 0;
  }
}

// Replays pass `pass`; returns whether a label or an instruction moved.
bool replay(Replay& r, int pass) {
  struct Moved {
    const AsmSection* section;
    std::int64_t delta;  // new minus old address
  };
  std::vector<Moved> moved;  // per section, found by a short search: sources have few sections
  std::size_t last = 0;
  auto movedby = [&](const AsmSection* section) -> std::int64_t& {
    if (last < moved.size() && moved[last].section == section) return moved[last].delta;
    for (last = 0; last < moved.size(); ++last)
      if (moved[last].section == section) return moved[last].delta;
    moved.push_back({section, 0});
    return moved[last].delta;
  };
  std::unordered_map<const AsmSection*, Stubs> stubs;  // each section has its own jump stubs
  bool changed = false;
  std::size_t site = 0;
  const AsmSection* here = nullptr;
  std::int64_t* delta = nullptr;
  Stubs* herestubs = nullptr;
  for (const LayoutItem& it : r.items) {
    if (it.form == LayoutForm::section) {
      here = it.section;
      delta = &movedby(here);
      herestubs = &stubs[here];
      continue;
    }
    changed |= *delta != 0;
    if (it.form == LayoutForm::label) {
      int s = r.slot[&it - r.items.data()];
      r.value[s] += *delta;
      r.seen[s] = pass;
    } else if (it.form == LayoutForm::fixed) {
      for (std::size_t end = site + static_cast<std::uint32_t>(it.addend); site < end; ++site)
        r.addr[site] = static_cast<std::uint32_t>(r.addr[site] + *delta);
    } else {
      std::int64_t old = r.addr[site], at = old + *delta;
      int size = sitesize(r, it, here, pass, old, at, *herestubs);
      r.addr[site] = static_cast<std::uint32_t>(at);
      *delta += size - r.size[site];
      r.size[site] = static_cast<std::uint8_t>(size);
      ++site;
    }
  }
  return changed;
}

// The record can be replayed: every target is a label or a constant, and no forward
// reference turned into a symbol whose kind changes an instruction's size.
bool replayable(const AsmContext& ctx, Replay& r) {
  const LayoutRecord& rec = ctx.layout;
  if (!rec.valid || rec.pendingline >= 0) return false;
  for (const AsmSymbol* sym : rec.forward)
    if (isdefined(sym) && ((sym->flags & (objfile::kZeroPage | objfile::kAbsolute)) || (sym->state & (kAlias | kSetSym | kBitSymbol)))) return false;
  // The labels' slots, sorted by symbol: half the memory of a hash map, found by a binary search.
  struct Label {
    const AsmSymbol* sym;
    int slot;
    bool operator<(const Label& o) const { return std::less<const AsmSymbol*>()(sym, o.sym); }
  };
  std::vector<Label> labels;
  std::size_t sites = 0;
  r.slot.assign(r.items.size(), -1);
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    const LayoutItem& it = r.items[i];
    if (it.form == LayoutForm::label) {
      r.slot[i] = static_cast<int>(r.value.size());
      labels.push_back({it.sym, r.slot[i]});
      r.value.push_back(it.sym->value);
    } else {
      sites += it.form == LayoutForm::fixed ? static_cast<std::uint32_t>(it.addend) : it.form != LayoutForm::section;
    }
  }
  if (sites != ctx.sitesizes.size() || sites != ctx.siteaddrs.size()) return false;
  std::sort(labels.begin(), labels.end());
  for (std::size_t i = 1; i < labels.size(); ++i)
    if (labels[i - 1].sym == labels[i].sym) return false;  // a label recorded twice
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    const LayoutItem& it = r.items[i];
    if (it.form == LayoutForm::label || it.form == LayoutForm::fixed || it.form == LayoutForm::section || !it.sym) continue;
    auto found = std::lower_bound(labels.begin(), labels.end(), Label{it.sym, 0});
    if (found != labels.end() && found->sym == it.sym) r.slot[i] = found->slot;
    else if (isdefined(it.sym)) return false;  // a target defined otherwise than as a label
  }
  return true;
}

}  // namespace

void layoutread(AsmContext& ctx, const AsmSymbol* sym, const AsmValue& v) {
  LayoutRecord& rec = ctx.layout;
  if (sym && isdefined(sym) && v.kind == kAbsolute && !v.section) return;  // a constant
  ++rec.reads;
  if (rec.insite) {
    if (sym && !isdefined(sym)) rec.forward.push_back(const_cast<AsmSymbol*>(sym));
    return;
  }
  if (rec.pendingline >= 0 && rec.pendingline != ctx.globalline) rec.valid = false;
  rec.pendingline = ctx.globalline;
}

// A line's values went into data, where their changes do not change sizes.
void layoutstored(AsmContext& ctx) {
  LayoutRecord& rec = ctx.layout;
  if (rec.insite || rec.pendingline < 0) return;
  if (rec.pendingline != ctx.globalline) rec.valid = false;
  rec.pendingline = -1;
}

// A place where a moving value read outside an instruction may have decided something.
void layoutcheck(AsmContext& ctx) {
  if (ctx.layout.pendingline >= 0) ctx.layout.valid = false;
}

void layoutlabel(AsmContext& ctx, AsmSymbol* sym) {
  layoutcheck(ctx);
  if (ctx.cur->attrs & objfile::kAbs) ctx.layout.valid = false;
  LayoutItem it;
  it.form = LayoutForm::label;
  it.sym = sym;
  layoutitem(ctx, it, ctx.cur);
}

// Appends `it`, of the current section, to the record; instructions of a fixed size in a row
// share one item.
void layoutitem(AsmContext& ctx, const LayoutItem& it, AsmSection* section) {
  LayoutRecord& rec = ctx.layout;
  if (rec.section != section) {
    LayoutItem start;
    start.form = LayoutForm::section;
    start.section = rec.section = section;
    rec.items.push_back(start);
  } else if (it.form == LayoutForm::fixed && rec.items.back().form == LayoutForm::fixed) {
    ++rec.items.back().addend;
    return;
  }
  rec.items.push_back(it);
}

void predictlayout(AsmContext& ctx) {
  LayoutRecord& rec = ctx.layout;
  Replay r{rec.items, {}, {}, {}, ctx.siteaddrs, ctx.sitesizes};
  if (!replayable(ctx, r)) return;
  r.seen.assign(r.value.size(), 0);
  // Pass 2 replayed first; when a replayed pass moves nothing, the state it started from is
  // the one the real passes would start their last pass with.
  for (int pass = 2; pass < 2 + kMaxReplays; ++pass) {
    if (replay(r, pass)) continue;
    if (pass > 2) {
      std::size_t slot = 0;
      for (const LayoutItem& it : rec.items)
        if (it.form == LayoutForm::label) it.sym->value = static_cast<std::int32_t>(r.value[slot++]);
      ctx.siteaddrs = std::move(r.addr);
      ctx.sitesizes = std::move(r.size);
    }
    break;
  }
  rec = LayoutRecord{};
}

}  // namespace ca05
