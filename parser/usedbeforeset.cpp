// The used-before-set warning: one forward walk over a function's statement tree that keeps,
// at each point, the set of automatic locals assigned on every path that reaches it. A read of
// a local outside that set is reported once, at the local's declaration.
//
// Where paths join the sets meet: after both parts of an `if`, at the exit of a loop (the
// test failing and each `break`), at a `continue`, at a case label (the switch's dispatch),
// at a label a forward `goto` reaches. A backward `goto` brings nothing new: its path went
// through the label already, and sets only grow along a path. After a jump the point is
// unreachable, whose set is every local. Taking a local's address ('&x') or an `#asm` block
// counts as setting it, since the walk cannot follow what happens then. Arrays and records
// are not followed.
#include <unordered_map>
#include <unordered_set>

#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

// Arrays and records are set piece by piece; only scalars are followed.
bool isscalar(const TypeNode* t) { return isarith(t) || ispointer(t); }
// The compiler's own temporaries are set on every path the program can take.
bool iscompilers(const Symbol* l) { return l->name && l->name->text.starts_with("."); }

class Flow {
 public:
  Flow(CpContext& ctx, const std::vector<StmtNode*>& blocks) : ctx_(ctx) {
    for (const StmtNode* b : blocks)
      for (const Symbol* l = b->locals; l; l = l->next)
        if ((l->kind == kKAuto || l->kind == kKRegister) && isscalar(l->type) && !iscompilers(l))
          index_.emplace(l, locals_.size()), locals_.push_back(l);
    state_.assign(locals_.size(), 0);
    reported_.assign(locals_.size(), 0);
  }

  void statement(const StmtNode* s);

 private:
  using Set = std::vector<char>;

  Set everything() const { return Set(locals_.size(), 1); }
  static void meet(Set& into, const Set& from) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] = static_cast<char>(into[i] & from[i]);
  }
  // The set a join point collects from the jumps to it (every local while none has come).
  Set& joined(std::unordered_map<const StmtNode*, Set>& at, const StmtNode* s) {
    auto it = at.find(s);
    if (it == at.end()) it = at.emplace(s, everything()).first;
    return it->second;
  }
  std::size_t tracked(const ExprNode* e) const {
    if (!e || e->op != 0 || !(e->leaf & kLSymbol) || !e->symbol) return kNone;
    auto it = index_.find(e->symbol);
    return it == index_.end() ? kNone : it->second;
  }
  void set(std::size_t i) {
    if (i != kNone) state_[i] = 1;
  }
  void read(std::size_t i) {
    if (i == kNone || state_[i] || reported_[i]) return;
    reported_[i] = 1;
    const Symbol* l = locals_[i];
    diagat(ctx_, l->line, l->column, CpMsg::usedbeforeset, l->name ? std::string_view(l->name->text) : std::string_view());
  }
  void expr(const ExprNode* e);
  void jumpto(std::unordered_map<const StmtNode*, Set>& at, const StmtNode* target) {
    if (target) meet(joined(at, target), state_);
    state_ = everything();
  }
  // The exit of a loop or switch: where its own exits and its breaks meet.
  void leave(const StmtNode* s, Set exit) {
    meet(exit, joined(breaks_, s));
    state_ = std::move(exit);
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  CpContext& ctx_;
  std::unordered_map<const Symbol*, std::size_t> index_;
  std::vector<const Symbol*> locals_;
  Set state_, reported_;
  std::unordered_map<const StmtNode*, Set> breaks_, continues_, labels_;
  std::unordered_set<const StmtNode*> seen_;
};

bool isassign(std::uint8_t op) { return op == kAssign || (op >= kAddAssign && op <= kOrAssign); }
bool alwaystrue(const ExprNode* e) { return !e || (isintconst(e) && e->value != 0); }

void Flow::expr(const ExprNode* e) {
  if (!e) return;
  if (e->op == kOpWrapper) {
    statement(e->stmt);
    expr(e->right);
    return;
  }
  if (e->op == 0) {
    std::size_t i = tracked(e);
    if (e->leaf & kLMemory) read(i);
    else set(i);  // its address escapes
    return;
  }
  if (isassign(e->op) && tracked(e->left) != kNone) {
    if (e->op != kAssign) read(tracked(e->left));
    expr(e->right);
    set(tracked(e->left));
    return;
  }
  if (e->op == kAndAnd || e->op == kOrOr) {
    expr(e->left);
    Set before = state_;
    expr(e->right);
    state_ = std::move(before);
    return;
  }
  if (e->op == kQuestion) {
    expr(e->left);
    Set before = state_;
    expr(e->middle);
    Set taken = state_;
    state_ = std::move(before);
    expr(e->right);
    meet(state_, taken);
    return;
  }
  expr(e->left);
  expr(e->middle);
  expr(e->right);
}

void Flow::statement(const StmtNode* s) {
  if (!s) return;
  seen_.insert(s);
  if (auto it = labels_.find(s); it != labels_.end()) meet(state_, it->second);
  switch (s->kind) {
    case kStExpr: expr(s->expr); break;
    case kStBlock:
      for (const StmtNode* t = s->body; t; t = t->succ)
        if (!(t->sflags & kSRemoved)) statement(t);
      break;
    case kStAsm:
      state_ = everything();
      break;
    case kStIf: {
      expr(s->expr);
      Set before = state_;
      statement(s->body);
      Set then = state_;
      state_ = std::move(before);
      statement(s->other);
      meet(state_, then);
      break;
    }
    case kStWhile: {
      expr(s->expr);
      Set entry = state_;
      statement(s->body);
      leave(s, alwaystrue(s->expr) ? everything() : entry);
      break;
    }
    case kStDo:
      statement(s->body);
      meet(state_, joined(continues_, s));
      expr(s->expr);
      leave(s, isintconst(s->expr) && s->expr->value != 0 ? everything() : state_);
      break;
    case kStFor: {
      expr(s->init);
      expr(s->expr);
      Set entry = state_;
      statement(s->body);
      meet(state_, joined(continues_, s));
      expr(s->step);
      leave(s, alwaystrue(s->expr) ? everything() : entry);
      break;
    }
    case kStSwitch: {
      expr(s->expr);
      Set dispatch = state_;
      bool hasdefault = false;
      for (const Symbol* c = s->cases; c; c = c->next) {
        if (c->kind == kKDefault) hasdefault = true;
        if (c->stmt) meet(joined(labels_, c->stmt), dispatch);
      }
      state_ = everything();
      statement(s->body);
      Set exit = state_;
      if (!hasdefault) meet(exit, dispatch);
      leave(s, std::move(exit));
      break;
    }
    case kStBreak: jumpto(breaks_, s->body); break;
    case kStContinue: jumpto(continues_, s->body); break;
    case kStGoto: {
      expr(s->expr);
      const StmtNode* target = s->target ? s->target->stmt : nullptr;
      jumpto(labels_, target && !seen_.count(target) ? target : nullptr);
      break;
    }
    case kStReturn:
      expr(s->expr);
      state_ = everything();
      break;
  }
}

}  // namespace

void usedbeforeset(CpContext& ctx, const StmtNode* body) {
  if (ctx.opt.ns || ctx.warnlevel == 0) return;
  Flow flow(ctx, ctx.fn.blocks);
  flow.statement(body);
}

}  // namespace cp05
