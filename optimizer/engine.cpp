// The rule engine: rule ids and their switches, the pre-pass over hint lines, the label phase
// and the instruction phase repeated until nothing changes, and the retry phase in which the
// rules that would otherwise fire too early get their turn.
#include <algorithm>
#include <iterator>

#include "optimizer/context.h"
#include "optimizer/rules.h"
#include "optimizer/tables.h"

namespace co05 {

namespace {

// The instruction rules by the names the instruction table lists them under.
struct InsnRuleRow {
  std::string_view name;
  InsnRule rule;
};
constexpr InsnRuleRow kInsnRules[] = {
    {"A0", ruleA0},
    {"B0", ruleB0},
    {"B1", ruleB1},
    {"B2", ruleB2},
    {"B3", ruleB3},
    {"B4", ruleB4},
    {"B5", ruleB5},
    {"B7", ruleB7},
    {"C0", ruleC0},
    {"C1", ruleC1},
    {"C2", ruleC2},
    {"C3", ruleC3},
    {"E0", ruleE0},
    {"J0", ruleJ0},
    {"J1", ruleJ1},
    {"J2", ruleJ2},
    {"L0", ruleL0},
    {"L1", ruleL1},
    {"L2", ruleL2},
    {"L3", ruleL3},
    {"M0", ruleM0},
    {"M1", ruleM1},
    {"M4", ruleM4},
    {"O0", ruleO0},
    {"P0", ruleP0},
    {"S0", ruleS0},
    {"S1", ruleS1},
    {"S2", ruleS2},
    {"S3", ruleS3},
    {"S4", ruleS4},
    {"T0", ruleT0},
    {"T2", ruleT2},
    {"T3", ruleT3},
    {"T4", ruleT4},
    {"T5", ruleT5},
    {"T5b", ruleT5b},
    {"X0", ruleX0},
    {"Z0", ruleZ0},
    {"t1", rulet1},
};

// The position of a rule in kInsnRules, -1 when none.
constexpr int findrule(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kInsnRules); ++i)
    if (kInsnRules[i].name == name) return static_cast<int>(i);
  return -1;
}

// Every rule the instruction table names exists.
constexpr bool rulesresolve() {
  for (const auto& row : kInsns) {
    bool ok = true;
    eachword(row.rules, [&](std::string_view name) { ok = ok && findrule(name) >= 0; });
    if (!ok) return false;
  }
  return true;
}
static_assert(rulesresolve(), "each listed rule has its function");

// The rules of each row, resolved once.
struct RowRules {
  int rules[5] = {-1, -1, -1, -1, -1};
};
constexpr std::array<RowRules, kInsnCount> buildrowrules() {
  std::array<RowRules, kInsnCount> rows{};
  for (std::size_t i = 0; i < kInsns.size(); ++i) {
    int n = 0;
    eachword(kInsns[i].rules, [&](std::string_view name) { rows[i].rules[n++] = findrule(name); });
  }
  return rows;
}
constexpr auto kRowRules = buildrowrules();

// The label rules, in the order they are tried.
constexpr LabelRule kLabelRules[] = {ruleB6, ruleF0, ruleM3, ruleM2, ruleS5};

// noa and nox say that the next call takes no value in A (or X); cli and sei are kept as
// written.
void prepass(OptContext& ctx) {
  for (Line *line = ctx.head, *next; line; line = next) {
    next = line->next;
    if (!isinsn(line) || !(line->used & kHint)) continue;
    if (line->set == 0) {
      line->used = 0;
      line->kind |= kProtected;
      continue;
    }
    for (Line* call = nextinsn(ctx, line, kStopAtLabel); call; call = nextinsn(ctx, call, kStopAtLabel)) {
      if ((call->set & rSP) && (call->used & rA)) {
        call->used &= static_cast<std::uint16_t>(~line->set);
        if (!call->text.empty() && call->text[0] == 'c') call->used |= rX;
        break;
      }
    }
    clearmarks(ctx, kMark1);
    const char* id = ctx.ruleid;
    int keep = ctx.opt.c;
    ctx.ruleid = nullptr;
    ctx.opt.c = 0;  // a hint leaves no comment
    delline(ctx, line);
    ctx.opt.c = keep;
    ctx.ruleid = id;
  }
}

// Two labels in a row merged, every label numbered by its place in the label list, and no line
// read yet: the state of a new start from the first label.
void startlabels(OptContext& ctx) {
  mergelabels(ctx);
  ctx.labelkeys.clear();
  std::int64_t key = 0;
  for (Line* label = ctx.firstlabel; label; label = label->nextlabel) {
    label->key = key += std::int64_t{1} << 32;
    ctx.labelkeys.emplace(label->key, label);
  }
  for (Line* line = ctx.head; line; line = line->next) line->reader = INT64_MAX;
  ctx.rekey = false;
}

// After a firing: the labels that an edit may have put next to another label merged, in the
// order of the label list, as a merge over every label would.
void mergetouched(OptContext& ctx) {
  std::vector<Line*> labels;
  auto islisted = [&](Line* l) { return islabel(l) && (l->prevlabel || ctx.firstlabel == l); };
  for (Line* line : ctx.touchedlines) {
    if (!line->prev && ctx.head != line) continue;  // taken out of the unit
    if (islisted(line)) labels.push_back(line);
    Line* before = line->prev;
    while (before && (before->kind & kText)) before = before->prev;
    if (islisted(before)) labels.push_back(before);
  }
  std::sort(labels.begin(), labels.end(), [](Line* a, Line* b) { return a->key < b->key; });
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
  for (Line* label : labels)
    if (islisted(label)) mergelabel(ctx, label);
}

// Tries the label rules at each label in turn until one fires, and again until none does,
// each try after a firing starting where the firing can have changed an outcome: the labels
// before that place read nothing it changed, and so would not fire on a new start from the
// first label either. At most `bound` firings; true when a rule fired.
bool labelphase(OptContext& ctx, long bound) {
  ctx.tracking = true;
  startlabels(ctx);
  long fired = 0;
  Line* label = ctx.firstlabel;
  while (label) {
    ctx.reading = label->key;
    seen(ctx, label);
    bool changed = false;
    for (LabelRule rule : kLabelRules) {
      clearmarks(ctx, kMark1 | kMark2);
      ctx.loopguard = false;
      ctx.dirty = label->key;
      ctx.touchedlines.clear();
      if (rule(ctx, label)) {
        changed = true;
        break;
      }
    }
    ctx.reading = INT64_MAX;
    if (!changed) {
      label = label->nextlabel;
      continue;
    }
    if (++fired == bound) break;
    if (!ctx.restartlabels) mergetouched(ctx);
    if (ctx.rekey || ctx.restartlabels) {
      startlabels(ctx);
      label = ctx.firstlabel;
      continue;
    }
    auto next = ctx.labelkeys.lower_bound(ctx.dirty);
    label = next == ctx.labelkeys.end() ? nullptr : next->second;
  }
  ctx.tracking = false;
  ctx.touchedlines.clear();
  return fired > 0;
}

bool insnphase(OptContext& ctx) {
  bool fired = false;
  for (Line* line = ctx.head; line;) {
    if (!isinsn(line) || isprotected(line)) {
      line = line->next;
      continue;
    }
    bool changed = false;
    for (int index : kRowRules[line->kind & kIndexMask].rules) {
      if (index < 0) break;
      InsnRule rule = kInsnRules[index].rule;
      clearmarks(ctx, kMark1 | kMark2);
      ctx.loopguard = false;
      Line* current = line;
      if (rule(ctx, current)) {
        fired = changed = true;
        line = current == ctx.head && current ? current->next : current;
        break;
      }
    }
    if (!changed) line = line->next;
  }
  return fired;
}

}  // namespace

void setdisable(OptContext& ctx, std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    char c = text[i];
    char letter = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    char digit = text[i + 1];
    if (letter >= 'A' && letter <= 'Z' && digit >= '0' && digit <= '7') {
      ctx.disabled[static_cast<std::size_t>(letter - 'A')] |= static_cast<std::uint8_t>(1u << (digit - '0'));
      ++i;
    }
  }
}

bool ruleon(OptContext& ctx, const char* id) {
  ctx.ruleid = id;
  char letter = id[0] >= 'a' && id[0] <= 'z' ? static_cast<char>(id[0] - 'a' + 'A') : id[0];
  return !(ctx.disabled[static_cast<std::size_t>(letter - 'A')] & (1u << (id[1] - '0')));
}

bool retryphase(OptContext& ctx) {
  if (ctx.retry >= 0) {
    if (ctx.retry == 0) ctx.retry = 1;
    return false;
  }
  return true;
}

void optimize(OptContext& ctx) {
  linklabels(ctx);
  prepass(ctx);
  ctx.retry = 0;
  // Every rule shortens the unit or rewrites a line into a cheaper one; the bound only guards
  // against two rules undoing each other.
  long bound = 64 + 16L * static_cast<long>(ctx.pool.size());
  for (long round = 0; round < bound; ++round) {
    bool fired = labelphase(ctx, bound);
    if (insnphase(ctx)) fired = true;
    if (fired) continue;
    if (ctx.retry != 1) break;
    ctx.retry = -1;
  }
  clearmarks(ctx, kMark1 | kMark2);
}

}  // namespace co05
