// The statement-tree transform, run over a function body before it is written: constant
// conditions remove the statements and tests they make dead, an assignment and the `while`
// after it become a `for`, a `for` whose first test is known to hold skips it, a switch on a
// constant jumps to its case, cases that only break are dropped, a switch of one case becomes
// an `if`, and every expression of a reachable statement passes the narrowing pass
// (narrow.cpp), which also reports the divisions by a constant zero that the expression
// parser marked.
//
// A dead part that holds a label (a goto target or a case) is kept and jumped over, because
// control can still arrive there; a loop that never runs but holds one becomes `if (0)` with
// its `continue`s turned into `break`s (both leave it). A dead part without a label is dropped
// untouched: nothing in it is narrowed or reported (a division by zero in `while (0)` is no
// error).
#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

void expr(CpContext& ctx, ExprNode*& e) { foldconst(ctx, e, 0); }

bool haslabel(const StmtNode* s) { return s && (s->sflags & (kSGotoTarget | kSCaseLabel)); }

// ---- statements ----------------------------------------------------------------------------

StmtNode* newgoto(CpContext& ctx, const StmtNode* at, Symbol* target) {
  StmtNode* g = ctx.stmts.make();
  g->kind = kStGoto;
  g->file = at->file;
  g->line = at->line, g->col = at->col, g->endline = at->endline, g->endcol = at->endcol;
  g->target = target;
  return g;
}

// Every `continue` of loop `s` becomes a `break`.
void continuestobreaks(StmtNode* t, const StmtNode* s) {
  if (!t) return;
  switch (t->kind) {
    case kStContinue:
      if (t->body == s) t->kind = kStBreak;
      return;
    case kStBlock:
      for (StmtNode* u = t->body; u; u = u->succ) continuestobreaks(u, s);
      return;
    case kStIf: continuestobreaks(t->other, s); [[fallthrough]];
    case kStTestless:
    case kStDo:
    case kStFor:
    case kStSwitch:
    case kStWhile: continuestobreaks(t->body, s); return;
    default: return;
  }
}

// A loop whose test fails at once: only its first expression remains, and its body, skipped,
// when a label is inside it.
void neverruns(CpContext& ctx, StmtNode* s, ExprNode* first) {
  StmtNode* body = s->body;
  s->body = nullptr;
  s->kind = first ? kStExpr : kStTestless;
  s->expr = first;
  s->sflags &= static_cast<std::uint16_t>(~(kSNeedsExit | kSNeedsContinue));
  if (!haslabel(body)) return;
  continuestobreaks(body, s);
  StmtNode* skip = ctx.stmts.make();
  skip->kind = kStIf;
  skip->file = s->file;
  skip->line = s->line, skip->col = s->col, skip->endline = s->endline, skip->endcol = s->endcol;
  skip->expr = intconst(ctx, 0, &ctx.builtin.sint);
  skip->body = body;
  skip->sflags = kSNeedsExit | kSGotoTarget;
  s->kind = kStTestless;
  s->body = skip;
}

// The test of a `for` on entry: 2 when the first expression makes it hold, 1 when it makes it
// fail, 0 when that is not known.
int entrytest(CpContext& ctx, const ExprNode* first, const ExprNode* test) {
  while (first && first->op == kOpComma) first = first->right;
  if (!first || first->op != kAssign || !isintconst(first->right) || !iscomparison(test) || !isintconst(test->right))
    return 0;
  const ExprNode* object = first->left;
  if (!isleaf(object) || !isintegral(object->type) || !sameexpr(ctx, object, test->left, false)) return 0;
  std::int32_t a = cutto(first->right->value, object->type), b = test->right->value;
  bool u = isunsignedtype(object->type) || isunsignedtype(test->right->type);
  auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  bool holds = false;
  switch (test->op) {
    case kLt: holds = u ? ua < ub : a < b; break;
    case kGe: holds = u ? ua >= ub : a >= b; break;
    case kGt: holds = u ? ua > ub : a > b; break;
    case kLe: holds = u ? ua <= ub : a <= b; break;
    case kEqEq: holds = a == b; break;
    case kNe: holds = a != b; break;
  }
  return holds ? 2 : 1;
}

// Whether statement `t` is `s` or lies inside it.
bool holds(const StmtNode* s, const StmtNode* t) {
  if (!s) return false;
  if (s == t) return true;
  switch (s->kind) {
    case kStBlock:
      for (const StmtNode* u = s->body; u; u = u->succ)
        if (holds(u, t)) return true;
      return false;
    case kStIf: return holds(s->body, t) || holds(s->other, t);
    case kStTestless:
    case kStDo:
    case kStFor:
    case kStSwitch:
    case kStWhile: return holds(s->body, t);
    default: return false;
  }
}

// A switch on a constant runs from the case of that value (or the default) on: a jump to it
// at the front of the body, what comes before it and after each `break` is unreachable; with
// neither the statement vanishes.
bool constantselector(CpContext& ctx, StmtNode* s) {
  const ExprNode* x = s->expr;
  if (!isintconst(x)) return false;
  Symbol *match = nullptr, *deflt = nullptr;
  for (Symbol* c = s->cases; c; c = c->next) {
    if (c->kind == kKDefault) deflt = c;
    else if (c->value < 0 && isunsignedtype(x->type)) return false;
    else if (c->value == x->value) match = c;
  }
  Symbol* target = match ? match : deflt;
  s->cases = nullptr;
  s->expr = nullptr;
  if (!target) {
    s->kind = kStExpr;
    s->body = nullptr;
    return true;
  }
  s->kind = kStTestless;
  if (s->body->kind != kStBlock) return true;
  StmtNode* jump = newgoto(ctx, s, target);
  jump->succ = s->body->body;
  s->body->body = jump;
  bool reached = false;
  for (StmtNode* t = jump->succ; t; t = t->succ) {
    if (holds(t, target->stmt) || (t->sflags & kSGotoTarget)) reached = true;
    if (!reached) t->sflags |= kSRemoved;
    if (t->kind == kStBreak) reached = false;
  }
  return true;
}

// Cases whose statement only leaves the switch act as no case at all, so they go; unless a
// default that does something else would then take their values.
void dropbreakcases(StmtNode* s) {
  const Symbol* deflt = nullptr;
  for (const Symbol* c = s->cases; c; c = c->next)
    if (c->kind == kKDefault) deflt = c;
  auto leaves = [s](const Symbol* c) { return c->stmt && c->stmt->kind == kStBreak && c->stmt->body == s; };
  if (deflt && !leaves(deflt)) return;
  for (Symbol** at = &s->cases; *at;) {
    if (leaves(*at)) *at = (*at)->next;
    else at = &(*at)->next;
  }
}

// A switch without cases is its selector (and, with a default, its body run through); one of
// a single case (and no statement-wrapped selector) becomes an `if` that jumps to the case's
// statement, its breaks leaving the `if`. Nothing changes where a goto leads into the body.
void simplifyswitch(CpContext& ctx, StmtNode* s) {
  // A byte selector with a case value beyond its range is compared as an int, so that the
  // value cannot match the case's low byte.
  std::uint8_t code = tcode(s->expr->type);
  for (const Symbol* c = s->cases; c && (code == kTyChar || code == kTyUChar); c = c->next)
    if (c->kind == kKCase && (code == kTyChar ? c->value < -128 || c->value > 127 : c->value < 0 || c->value > 255)) {
      s->expr = convert(ctx, s->expr, &ctx.builtin.sint);
      break;
    }
  for (const Symbol* l = ctx.fn.labels; l; l = l->next)
    if (l->stmt && holds(s->body, l->stmt)) return;
  if (constantselector(ctx, s)) return;
  dropbreakcases(s);
  int n = 0;
  Symbol *onecase = nullptr, *deflt = nullptr;
  for (Symbol* c = s->cases; c; c = c->next) {
    if (c->kind == kKDefault) deflt = c;
    else ++n, onecase = c;
  }
  if (n == 0) {
    if (hasnoeffect(ctx, s->expr)) s->expr = nullptr;
    s->kind = deflt ? kStTestless : kStExpr;
    if (!deflt) s->body = nullptr;
    s->cases = nullptr;
    return;
  }
  if (n != 1 || s->body->kind != kStBlock || s->expr->op == kOpWrapper) return;
  TypeNode* t = isunsignedtype(s->expr->type) ? &ctx.builtin.uint : s->expr->type;
  ExprNode* test = binaryop(ctx, newnode(ctx, kEqEq, &ctx.builtin.sint, s->expr, intconst(ctx, onecase->value, t)));
  if (!testexpr(ctx, &test)) return;
  s->kind = kStIf;
  s->expr = test;
  s->sflags |= kSNeedsExit;
  s->other = deflt ? newgoto(ctx, s, deflt) : nullptr;
  s->cases = nullptr;
  StmtNode* jump = newgoto(ctx, s, onecase);
  jump->succ = s->body->body;
  s->body->body = jump;
}

// An assignment followed by a `while` that nothing jumps into becomes the first expression of a
// `for`, whose first test the assignment may then decide.
bool becomesfor(StmtNode* s) {
  StmtNode* loop = s->succ;
  if (!s->expr || s->expr->op != kAssign || !loop || loop->kind != kStWhile || loop->label ||
      (loop->sflags & (kSGotoTarget | kSCaseLabel)))
    return false;
  loop->kind = kStFor;
  loop->init = s->expr;
  loop->line2 = loop->line;
  loop->col2 = loop->col ? loop->col - 1 : 0;
  loop->line3 = loop->endline;
  loop->col3 = loop->endcol;
  s->expr = nullptr;
  return true;
}

}  // namespace

void transformtree(CpContext& ctx, StmtNode* s) {
  if (!s) return;
  switch (s->kind) {
    case kStExpr:
      if (becomesfor(s)) break;
      expr(ctx, s->expr);
      break;
    case kStBlock:
      for (StmtNode* t = s->body; t; t = t->succ)
        if (!(t->sflags & kSRemoved)) transformtree(ctx, t);
      break;
    case kStDo:
      expr(ctx, s->expr);
      transformtree(ctx, s->body);
      break;
    case kStFor:
      expr(ctx, s->init);
      if (s->expr) {
        expr(ctx, s->expr);
        int entry = s->init ? entrytest(ctx, s->init, s->expr) : 0;
        if (entry == 1) s->expr = intconst(ctx, 0, &ctx.builtin.sint);
        else if (entry == 2) s->expr->flags |= kELoopTrue;
      }
      if (s->expr && isintconst(s->expr) && s->expr->value == 0) {
        if (haslabel(s->body)) transformtree(ctx, s->body);
        neverruns(ctx, s, s->init);
        break;
      }
      transformtree(ctx, s->body);
      expr(ctx, s->step);
      break;
    case kStGoto: expr(ctx, s->expr); break;
    case kStIf:
      expr(ctx, s->expr);
      if (isintconst(s->expr)) {
        bool taken = s->expr->value != 0;
        StmtNode* skipped = taken ? s->other : s->body;
        if (!haslabel(skipped)) {
          s->kind = kStTestless;
          s->expr = nullptr;
          s->body = taken ? s->body : s->other;
          s->other = nullptr;
        }
      }
      transformtree(ctx, s->body);
      transformtree(ctx, s->other);
      break;
    case kStReturn: {
      // A byte result needs only the byte of its value.
      std::uint8_t r = ctx.fn.rettype ? tcode(ctx.fn.rettype) : 0;
      foldconst(ctx, s->expr, r < 0x20 && !isbitfield(ctx.fn.rettype) && r != kTyBool ? r : 0);
      break;
    }
    case kStSwitch:
      expr(ctx, s->expr);
      transformtree(ctx, s->body);
      simplifyswitch(ctx, s);
      break;
    case kStWhile:
      expr(ctx, s->expr);
      if (isintconst(s->expr) && s->expr->value == 0) {
        if (haslabel(s->body)) transformtree(ctx, s->body);
        neverruns(ctx, s, nullptr);
        break;
      }
      transformtree(ctx, s->body);
      break;
    default: break;
  }
}

}  // namespace cp05
