// Locals' lifetimes: a flow graph of the function body over up to 32 of its scalar locals,
// backward liveness on it, and two uses of the result:
//  - a store to a local that nothing reads afterwards goes (the value is still computed when
//    computing it does something);
//  - locals of one size that are never live at the same time share one place: all but one of
//    each group become kind 26 (merged) and are read and written as the one they were merged
//    into, which is laid out as before.
//
// Graph nodes are evaluation points; an expression statement is one node, split where C
// evaluates only some parts ('&&', '||', '?:') so that a store made on one path only kills
// nothing, and around the statements an inline expansion runs before it. An `#asm` block
// reads every local (its text may name any of them). Within a node the reads come before the
// store, except where the node says otherwise; there every local stored interferes with every
// local read.
//
// The grouping is a best-first search for the fewest groups, bounded: past its bound the
// locals are grouped greedily, each into the first group that takes it.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

constexpr std::size_t kMaxTracked = 32;
constexpr long kSearchBound = 4000;  // search states expanded before the greedy grouping

using Bits = std::uint32_t;

struct FlowNode {
  Bits sets = 0, uses = 0, livein = 0, liveout = 0;
  bool stored = false;    // a store was recorded here
  bool unordered = false; // a read follows a store here, or there are two stores
  std::vector<int> succ;
};

// A statement-level assignment that may be a dead store: where its expression lies and the
// node its store was recorded in.
struct Store {
  ExprNode** slot;
  int node;
  Bits bit;
};

class Lifetimes {
 public:
  Lifetimes(CpContext& ctx, StmtNode* body, Symbol* params) : ctx_(ctx), body_(body), params_(params) {}
  void run();

 private:
  // ---- the tracked locals
  bool candidate(const Symbol* l) const;
  void choose();
  void dropescaping(const StmtNode* s);
  Bits bitof(const ExprNode* e) const;
  // ---- the graph
  int newnode(const std::vector<int>& preds);
  int open();
  void close();
  // Runs two alternatives from where the flow stands and joins their ends.
  template <class First, class Second>
  void alternatives(First first, Second second) {
    std::vector<int> from = ends_;
    first();
    close();
    std::vector<int> joined = ends_;
    ends_ = from;
    second();
    close();
    ends_.insert(ends_.end(), joined.begin(), joined.end());
  }
  void use(Bits b);
  void set(Bits b);
  void expr(const ExprNode* e);
  void statementexpr(ExprNode** slot, bool valueused);
  void statement(StmtNode* s);
  void loopexit(const StmtNode* loop, std::vector<int> exits);
  void jumpto(const StmtNode* target);
  // ---- the results
  void liveness();
  void removestores();
  void group();
  void merge(const std::vector<Bits>& groups);

  CpContext& ctx_;
  StmtNode* body_;
  Symbol* params_;
  std::vector<Symbol*> tracked_;
  std::unordered_map<const Symbol*, std::size_t> index_;
  std::unordered_map<const Symbol*, const StmtNode*> homes_;  // a local's block
  std::unordered_map<const StmtNode*, const StmtNode*> parents_;
  std::unordered_map<const StmtNode*, int> depths_;
  std::vector<FlowNode> nodes_;
  std::vector<int> ends_;  // nodes the next node follows
  int cur_ = -1;           // the node being filled
  std::unordered_map<const StmtNode*, int> starts_;  // the first node of a jump target
  std::vector<std::pair<int, const StmtNode*>> jumps_;
  std::unordered_map<const StmtNode*, std::vector<int>> breaks_, continues_;
  std::vector<Store> stores_;
  std::vector<Bits> interference_;
  Bits read_ = 0;  // locals read somewhere
  const StmtNode* block_ = nullptr;
};

bool isassign(std::uint8_t op) { return op == kAssign || (op >= kAddAssign && op <= kOrAssign); }

// ---- the tracked locals --------------------------------------------------------------------

bool Lifetimes::candidate(const Symbol* l) const {
  if (l->kind != kKAuto && l->kind != kKRegister && l->kind != kKParam && l->kind != kKRegParam) return false;
  if (!l->type || !l->uses || (l->space & kSVolatile) || (l->flags & (kFExpanding | kFAddrExplicit))) return false;
  std::uint8_t c = tcode(l->type);
  return c != kTyStruct && c != kTyUnion && c != kTyArray && c != kTyBool && !isbitfield(l->type);
}

// The first 32 candidates in order; a further one takes the place of the least used when it
// is used more.
void Lifetimes::choose() {
  auto consider = [&](Symbol* l, const StmtNode* home) {
    if (!candidate(l)) return;
    homes_[l] = home;
    if (tracked_.size() < kMaxTracked) return tracked_.push_back(l);
    auto least = std::min_element(tracked_.begin(), tracked_.end(), [](const Symbol* a, const Symbol* b) { return a->uses < b->uses; });
    if (l->uses > (*least)->uses) *least = l;
  };
  for (Symbol* p = params_; p; p = p->next) consider(p, body_);
  for (StmtNode* b : ctx_.fn.blocks)
    for (Symbol* l = b->locals; l; l = l->next) consider(l, b);
}

// Calls `f` on every leaf of the statement tree, the statements run before expressions
// included.
template <class F>
void forleaves(const ExprNode* e, F& f);

template <class F>
void forleaves(const StmtNode* s, F& f) {
  if (!s) return;
  forleaves(s->expr, f);
  forleaves(s->init, f);
  forleaves(s->step, f);
  switch (s->kind) {
    case kStBlock:
      for (const StmtNode* t = s->body; t; t = t->succ) forleaves(t, f);
      return;
    case kStIf: forleaves(s->other, f); [[fallthrough]];
    case kStTestless:
    case kStDo:
    case kStFor:
    case kStSwitch:
    case kStWhile: forleaves(s->body, f); return;
    default: return;
  }
}

template <class F>
void forleaves(const ExprNode* e, F& f) {
  if (!e) return;
  if (e->op == kOpWrapper) forleaves(e->stmt, f);
  if (isleaf(e)) f(e);
  forleaves(e->left, f);
  forleaves(e->middle, f);
  forleaves(e->right, f);
}

// A local whose address is taken anywhere is not followed.
void Lifetimes::dropescaping(const StmtNode* s) {
  auto escapes = [&](const ExprNode* e) {
    if ((e->leaf & kLSymbol) && !(e->leaf & kLMemory)) std::erase(tracked_, e->symbol);
  };
  forleaves(s, escapes);
}

Bits Lifetimes::bitof(const ExprNode* e) const {
  if (!isleaf(e) || !(e->leaf & kLSymbol) || !(e->leaf & kLMemory)) return 0;
  auto it = index_.find(e->symbol);
  return it == index_.end() ? 0 : Bits{1} << it->second;
}

// ---- the graph -----------------------------------------------------------------------------

int Lifetimes::newnode(const std::vector<int>& preds) {
  int n = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  for (int p : preds) nodes_[static_cast<std::size_t>(p)].succ.push_back(n);
  return n;
}

int Lifetimes::open() {
  if (cur_ < 0) {
    cur_ = newnode(ends_);
    ends_.clear();
  }
  return cur_;
}

void Lifetimes::close() {
  if (cur_ < 0) return;
  ends_ = {cur_};
  cur_ = -1;
}

void Lifetimes::use(Bits b) {
  if (!b) return;
  FlowNode& n = nodes_[static_cast<std::size_t>(open())];
  if (n.stored) n.unordered = true;
  n.uses |= b;
  read_ |= b;
}

void Lifetimes::set(Bits b) {
  FlowNode& n = nodes_[static_cast<std::size_t>(open())];
  if (n.stored) n.unordered = true;
  n.stored = true;
  n.sets |= b;
}

void Lifetimes::expr(const ExprNode* e) {
  if (!e) return;
  switch (e->op) {
    case 0:
      use(bitof(e));
      return;
    case kOpWrapper:
      close();
      statement(e->stmt);
      close();
      expr(e->right);
      return;
    case kAndAnd:
    case kOrOr: {
      expr(e->left);
      close();
      std::vector<int> skip = ends_;
      expr(e->right);
      close();
      ends_.insert(ends_.end(), skip.begin(), skip.end());
      return;
    }
    case kQuestion:
      expr(e->left);
      close();
      alternatives([&] { expr(e->middle); }, [&] { expr(e->right); });
      return;
    default: break;
  }
  Bits target = (isassign(e->op) || e->op == kInc || e->op == kDec) ? bitof(e->left) : 0;
  if (!target) {
    expr(e->left);
    expr(e->middle);
    expr(e->right);
    return;
  }
  // A store of the whole local kills it; a store of part of it (a narrower or offset leaf)
  // keeps what it held live.
  const ExprNode* l = e->left;
  const Symbol* s = l->symbol;
  bool whole = l->value == 0 && typesize(ctx_, l->type, true) == typesize(ctx_, s->type, true);
  if (e->op != kAssign || !whole) use(target);
  expr(e->right);
  set(target);
}

// An expression of a statement: nodes of its own; a plain assignment to a local whose value is
// not used may be a dead store.
void Lifetimes::statementexpr(ExprNode** slot, bool valueused) {
  if (!*slot) return;
  close();
  expr(*slot);
  const ExprNode* e = *slot;
  if (!valueused && e->op == kAssign && bitof(e->left) && cur_ >= 0) stores_.push_back({slot, cur_, bitof(e->left)});
  close();
}

// The exits of a loop or switch, with the breaks out of it, are what follows it.
void Lifetimes::loopexit(const StmtNode* loop, std::vector<int> exits) {
  close();
  auto it = breaks_.find(loop);
  if (it != breaks_.end()) exits.insert(exits.end(), it->second.begin(), it->second.end());
  ends_ = std::move(exits);
}

void Lifetimes::jumpto(const StmtNode* target) {
  int from = open();
  close();
  if (target) jumps_.emplace_back(from, target);
  ends_.clear();
}

void Lifetimes::statement(StmtNode* s) {
  if (!s) return;
  // A statement that control can jump to starts a node of its own.
  if (s->label || (s->sflags & (kSGotoTarget | kSCaseLabel))) {
    close();
    starts_[s] = open();
  }
  switch (s->kind) {
    case kStExpr: statementexpr(&s->expr, false); break;
    case kStTestless:
      statementexpr(&s->expr, false);
      statement(s->body);
      break;
    case kStBlock: {
      parents_[s] = block_;
      depths_[s] = block_ ? depths_[block_] + 1 : 0;
      const StmtNode* outer = block_;
      block_ = s;
      for (StmtNode* t = s->body; t; t = t->succ)
        if (!(t->sflags & kSRemoved)) statement(t);
      block_ = outer;
      break;
    }
    case kStAsm: {
      // The text may read any local.
      close();
      Bits all = 0;
      for (std::size_t i = 0; i < tracked_.size(); ++i) all |= Bits{1} << i;
      use(all);
      close();
      break;
    }
    case kStIf:
      statementexpr(&s->expr, true);
      alternatives([&] { statement(s->body); }, [&] { statement(s->other); });
      break;
    case kStWhile: {
      close();
      int test = open();
      expr(s->expr);
      close();
      std::vector<int> exits = ends_;
      statement(s->body);
      close();
      auto& c = continues_[s];
      ends_.insert(ends_.end(), c.begin(), c.end());
      for (int e : ends_) nodes_[static_cast<std::size_t>(e)].succ.push_back(test);
      loopexit(s, exits);
      break;
    }
    case kStDo: {
      close();
      int top = open();
      statement(s->body);
      close();
      auto& c = continues_[s];
      ends_.insert(ends_.end(), c.begin(), c.end());
      expr(s->expr);
      int test = open();
      close();
      nodes_[static_cast<std::size_t>(test)].succ.push_back(top);
      loopexit(s, {test});
      break;
    }
    case kStFor: {
      statementexpr(&s->init, false);
      int test = open();
      expr(s->expr);
      close();
      std::vector<int> exits = ends_;
      statement(s->body);
      close();
      auto& c = continues_[s];
      ends_.insert(ends_.end(), c.begin(), c.end());
      statementexpr(&s->step, false);
      int step = open();
      close();
      nodes_[static_cast<std::size_t>(step)].succ.push_back(test);
      loopexit(s, exits);
      break;
    }
    case kStSwitch: {
      statementexpr(&s->expr, true);
      int dispatch = open();
      close();
      bool hasdefault = false;
      for (const Symbol* c = s->cases; c; c = c->next) {
        if (c->kind == kKDefault) hasdefault = true;
        if (c->stmt) jumps_.emplace_back(dispatch, c->stmt);
      }
      ends_.clear();
      statement(s->body);
      close();
      std::vector<int> exits = ends_;
      if (!hasdefault) exits.push_back(dispatch);
      loopexit(s, exits);
      break;
    }
    case kStBreak:
      open();
      breaks_[s->body].push_back(cur_);
      cur_ = -1;
      ends_.clear();
      break;
    case kStContinue:
      open();
      continues_[s->body].push_back(cur_);
      cur_ = -1;
      ends_.clear();
      break;
    case kStGoto:
      statementexpr(&s->expr, false);
      jumpto(s->target ? s->target->stmt : nullptr);
      break;
    case kStReturn:
      close();
      expr(s->expr);
      open();
      cur_ = -1;
      ends_.clear();
      break;
    default: break;
  }
}

// ---- the results ---------------------------------------------------------------------------

// Backward liveness to a fixed point; then what interferes: the locals live together on entry
// to a node, a local stored with the locals live after the store, and in a node whose reads and
// stores are interleaved, the locals stored with those read.
void Lifetimes::liveness() {
  for (bool changed = true; changed;) {
    changed = false;
    for (auto n = nodes_.rbegin(); n != nodes_.rend(); ++n) {
      Bits out = 0;
      for (int s : n->succ) out |= nodes_[static_cast<std::size_t>(s)].livein;
      Bits in = n->uses | (out & ~n->sets);
      if (in != n->livein || out != n->liveout) changed = true;
      n->livein = in;
      n->liveout = out;
    }
  }
  interference_.assign(tracked_.size(), 0);
  auto together = [&](Bits a, Bits b) {
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
      if (a & (Bits{1} << i)) interference_[i] |= b;
      if (b & (Bits{1} << i)) interference_[i] |= a;
    }
  };
  for (const FlowNode& n : nodes_) {
    together(n.livein, n.livein);
    together(n.sets, n.liveout);
    if (n.unordered) together(n.sets, n.uses | n.sets);
  }
}

// A statement that only stores a value nobody reads keeps the computing of the value, when
// that does anything. A local that nothing names any more needs no place.
void Lifetimes::removestores() {
  bool removed = false;
  for (const Store& st : stores_) {
    const FlowNode& n = nodes_[static_cast<std::size_t>(st.node)];
    if (n.liveout & st.bit) continue;
    ExprNode* value = (*st.slot)->right;
    if (hasnoeffect(ctx_, value)) {
      // A division by zero in a value nobody reads is still reported.
      auto report = [&](const ExprNode* e) { reportzerodivisor(ctx_, const_cast<ExprNode*>(e)); };
      forleaves(static_cast<const ExprNode*>(value), report);
      value = nullptr;
    }
    *st.slot = value;
    removed = true;
  }
  if (!removed) return;
  Bits named = 0;
  auto names = [&](const ExprNode* e) {
    if (e->leaf & kLSymbol) {
      auto it = index_.find(e->symbol);
      if (it != index_.end()) named |= Bits{1} << it->second;
    }
  };
  forleaves(static_cast<const StmtNode*>(body_), names);
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (!(named & (Bits{1} << i)) && tracked_[i]->kind != kKParam && tracked_[i]->kind != kKRegParam)
      tracked_[i]->flags &= ~kFUsed;
}

// The fewest groups of locals that can share a place: a best-first search over the locals in
// order, each placed into every group it may join or into a group of its own.
void Lifetimes::group() {
  std::size_t count = tracked_.size();
  auto isparam = [](const Symbol* l) { return l->kind == kKParam || l->kind == kKRegParam; };
  // A register local or parameter keeps its own place (it may get a register slot).
  auto sharable = [&](std::size_t i) {
    const Symbol* l = tracked_[i];
    return (read_ & (Bits{1} << i)) && l->kind != kKRegister && l->kind != kKRegParam;
  };
  auto joins = [&](std::size_t i, Bits members) {
    if (!sharable(i) || (interference_[i] & members)) return false;
    std::int32_t size = typesize(ctx_, tracked_[i]->type, true);
    for (std::size_t j = 0; j < count; ++j) {
      if (!(members & (Bits{1} << j))) continue;
      if (!sharable(j) || typesize(ctx_, tracked_[j]->type, true) != size) return false;
      if (isparam(tracked_[i]) && isparam(tracked_[j])) return false;
    }
    return true;
  };
  struct State {
    std::size_t next;
    std::vector<Bits> groups;
  };
  // By cost (groups plus locals still to place); a new state goes before states of equal cost.
  std::map<std::size_t, std::vector<State>> open;
  open[count].push_back({1, {Bits{1}}});
  std::vector<Bits> answer;
  for (long expanded = 0; !open.empty(); ++expanded) {
    auto lowest = open.begin();
    State st = std::move(lowest->second.back());
    lowest->second.pop_back();
    if (lowest->second.empty()) open.erase(lowest);
    if (st.next == count) {
      answer = std::move(st.groups);
      break;
    }
    if (expanded == kSearchBound) {
      // Greedy from here: each local into the first group that takes it.
      for (std::size_t i = st.next; i < count; ++i) {
        auto g = std::find_if(st.groups.begin(), st.groups.end(), [&](Bits m) { return joins(i, m); });
        if (g != st.groups.end()) *g |= Bits{1} << i;
        else st.groups.push_back(Bits{1} << i);
      }
      answer = std::move(st.groups);
      break;
    }
    std::size_t i = st.next;
    std::size_t left = count - i - 1;
    State alone = st;
    alone.next = i + 1;
    alone.groups.push_back(Bits{1} << i);
    open[alone.groups.size() + left].push_back(std::move(alone));
    for (std::size_t g = 0; g < st.groups.size(); ++g) {
      if (!joins(i, st.groups[g])) continue;
      State joined = st;
      joined.next = i + 1;
      joined.groups[g] |= Bits{1} << i;
      open[joined.groups.size() + left].push_back(std::move(joined));
    }
  }
  if (answer.size() < count) merge(answer);
}

// Each group of two or more becomes one place: the member of the outermost block (a parameter
// in the function's own block) stands for the others that lie in blocks inside its block. A
// group whose outermost members lie in two different blocks stays apart.
void Lifetimes::merge(const std::vector<Bits>& groups) {
  auto inside = [&](const StmtNode* b, const StmtNode* outer) {
    for (int i = 0; b && i < 1000; ++i, b = parents_[b])
      if (b == outer) return true;
    return false;
  };
  for (Bits g : groups) {
    std::vector<Symbol*> members;
    for (std::size_t i = 0; i < tracked_.size(); ++i)
      if (g & (Bits{1} << i)) members.push_back(tracked_[i]);
    if (members.size() < 2) continue;
    auto depth = [&](const Symbol* l) {
      auto it = depths_.find(homes_[l]);
      return it == depths_.end() ? -1 : it->second;
    };
    if (std::any_of(members.begin(), members.end(), [&](const Symbol* l) { return depth(l) < 0; })) continue;
    int top = depth(*std::min_element(members.begin(), members.end(), [&](const Symbol* a, const Symbol* b) { return depth(a) < depth(b); }));
    Symbol* rep = nullptr;
    bool apart = false;
    for (Symbol* l : members) {
      if (depth(l) != top) continue;
      if (rep && homes_[rep] != homes_[l]) apart = true;
      if (!rep || (l->kind == kKParam && rep->kind != kKParam)) rep = l;
    }
    if (apart) continue;
    for (Symbol* l : members) {
      if (l == rep || !inside(homes_[l], homes_[rep])) continue;
      l->kind = kKMerged;
      l->link = rep;
      rep->uses = static_cast<std::uint16_t>(std::min(0xFFFF, rep->uses + l->uses));
      rep->opmask |= l->opmask;
    }
  }
}

void Lifetimes::run() {
  choose();
  dropescaping(static_cast<const StmtNode*>(body_));
  if (tracked_.empty()) return;
  for (std::size_t i = 0; i < tracked_.size(); ++i) index_[tracked_[i]] = i;
  // The parameters arrive set.
  int entry = open();
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (tracked_[i]->kind == kKParam || tracked_[i]->kind == kKRegParam) nodes_[static_cast<std::size_t>(entry)].sets |= Bits{1} << i;
  close();
  statement(body_);
  close();
  for (const auto& [from, target] : jumps_) {
    auto it = starts_.find(target);
    if (it != starts_.end()) nodes_[static_cast<std::size_t>(from)].succ.push_back(it->second);
  }
  liveness();
  removestores();
  if (tracked_.size() < 2) return;
  group();
  // A local merged into the one it is copied from is stored into itself: nothing to do.
  auto home = [](const Symbol* l) {
    while (l->kind == kKMerged && l->link) l = l->link;
    return l;
  };
  for (const Store& st : stores_) {
    const ExprNode* e = *st.slot;
    // (A store removed above may have left its value in the slot: c = (*p = l) became *p = l.)
    if (!e || e->op != kAssign || !bitof(e->left) || !bitof(e->right) || e->left->value != e->right->value) continue;
    if (home(e->left->symbol) == home(e->right->symbol) && typesize(ctx_, e->left->type, true) == typesize(ctx_, e->right->type, true))
      *st.slot = nullptr;
  }
}

}  // namespace

void analyselocals(CpContext& ctx, StmtNode* body, Symbol* params) {
  if (ctx.opt.ns) return;
  Lifetimes(ctx, body, params).run();
}

}  // namespace cp05
