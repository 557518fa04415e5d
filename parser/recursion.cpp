// A function that calls itself, and the addresses of its locals. Frames are static: each
// function has one frame, and a call of the function by itself saves it on the run-time
// library's frame stack and puts it back after the call. Every call of the function reads and
// writes its locals at the same addresses, so an address of a local handed to another call
// names that call's own local, and what the call writes there is undone when the frame is
// put back (rec(&loc, n - 1) with *p = ... inside). No place for an outer call's local exists
// while an inner one runs, so the address of a local or parameter of such a function is
// refused wherever it could reach another call: only an address that is read or written
// through where it is taken (an element of a local array, a member through &s) is kept.
//
// Runs over a function's final statement tree, after its transformations, so that a pointer
// the parser already replaced by the object it points at (q = &loc; *q = 4) is no address.
#include <set>

#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

class SelfAddresses {
 public:
  SelfAddresses(CpContext& ctx, const Symbol* fn) : ctx_(ctx), fn_(fn) {}

  // Whether the tree calls the function by its name.
  bool callsitself(const StmtNode* s) const {
    bool found = false;
    statements(s, [&](const ExprNode* e) { found = found || callsitself(e); });
    return found;
  }

  // Reports each local or parameter whose address the tree hands on, once.
  void check(const StmtNode* s) {
    statements(s, [&](const ExprNode* e) {
      line_ = statement_->line;
      column_ = statement_->col;
      expression(e, false);
    });
  }

 private:
  // Calls `f` on each expression of the statement tree (each statement noted in statement_).
  // Only the statements a statement holds are followed (a jump's links lead elsewhere).
  template <class F>
  void statements(const StmtNode* s, F f) const {
    if (!s) return;
    statement_ = s;
    for (const ExprNode* e : {s->expr, s->init, s->step})
      if (e) f(e);
    switch (s->kind) {
      case kStBlock:
        for (const StmtNode* t = s->body; t; t = t->succ) statements(t, f);
        return;
      case kStIf: statements(s->other, f); [[fallthrough]];
      case kStTestless:
      case kStDo:
      case kStFor:
      case kStSwitch:
      case kStWhile: statements(s->body, f); return;
      default: return;
    }
  }

  bool callsitself(const ExprNode* e) const {
    if (!e) return false;
    if (e->op == kOpWrapper && callsitself(e->stmt)) return true;
    if (e->op == kOpCall && e->left && e->left->op == 0 && (e->left->leaf & kLSymbol) && e->left->symbol == fn_) return true;
    return callsitself(e->left) || callsitself(e->middle) || callsitself(e->right);
  }

  // `through`: the value is an address that an indirection reads or writes through at once.
  void expression(const ExprNode* e, bool through) {
    if (!e) return;
    if (e->line) {
      line_ = e->line;
      column_ = e->column;
    }
    if (e->op == 0) return leaf(e, through);
    if (e->op == kOpWrapper) {
      const StmtNode* outer = statement_;
      check(e->stmt);
      statement_ = outer;
    }
    // An address stepped by an index or a member's offset is still read through at once.
    bool pointerstep = through && (e->op == kPlus || e->op == kMinus) && ispointer(e->type);
    bool recast = through && e->op == kOpCast && ispointer(e->type);
    auto carries = [&](const ExprNode* operand) {
      if (e->op == kOpIndirect) return operand == e->left;
      return (pointerstep && operand && ispointer(operand->type)) || recast;
    };
    for (const ExprNode* operand : {e->left, e->middle, e->right}) expression(operand, carries(operand));
  }

  void leaf(const ExprNode* e, bool through) {
    const Symbol* s = (e->leaf & kLSymbol) && !(e->leaf & kLMemory) ? e->symbol : nullptr;
    if (!s || through || (s->kind != kKAuto && s->kind != kKParam) || !reported_.insert(s).second) return;
    std::string name = s->name ? s->name->text : "a temporary";
    diagat(ctx_, line_, column_, CpMsg::selfaddress, name + " in " + (fn_->name ? fn_->name->text : std::string()));
  }

  CpContext& ctx_;
  const Symbol* fn_;
  mutable const StmtNode* statement_ = nullptr;
  long line_ = 0;
  std::uint32_t column_ = 0;
  std::set<const Symbol*> reported_;
};

}  // namespace

void checkselfaddresses(CpContext& ctx, const Symbol* fn, const StmtNode* body) {
  SelfAddresses check(ctx, fn);
  if (check.callsitself(body)) check.check(body);
}

}  // namespace cp05
