// Statements and blocks of a function body: each statement becomes a `StmtNode` (its kind the
// code of the keyword that starts it, 0 for an expression statement, 16 for a block), with the
// facts the writer and the later passes need: which loops and switches need their exit or
// continue labels, which statements never fall out of their end, which carry goto or case
// labels, which are unreachable, and where each one begins and ends in the source.
//
// Expressions come from the expression parser; conditions become tests there. The known-value
// list is emptied wherever control flow joins (labels, loops, after a branch), so a value known
// on one path is never assumed on another. Block-scope declarations are read by
// `localdeclarations`; the assignments their initializers make arrive on `ctx.fn.inits`.
#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

constexpr std::uint16_t kKwBreak = 129, kKwCase = 130, kKwContinue = 133, kKwDefault = 134, kKwDo = 135,
                        kKwElse = 137, kKwFor = 141, kKwGoto = 142, kKwIf = 143, kKwReturn = 147,
                        kKwSwitch = 153;

std::string_view text(const Name* n) { return n ? std::string_view(n->text) : std::string_view(); }

bool accept(CpContext& ctx, std::uint16_t code) {
  if (gettoken(ctx).code == code) return true;
  ungettoken(ctx);
  return false;
}

// Reports "missing %s" when the token is not there; the token read is given back.
bool expect(CpContext& ctx, std::uint16_t code, std::string_view what) {
  if (accept(ctx, code)) return true;
  diagmsg(ctx, CpMsg::missing, what);
  return false;
}

// Skips up to and including the next ';' (a '}' or the end stays unread).
void resync(CpContext& ctx) {
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kSemi) return;
    if (t.code == kRBrace || t.code == kEnd) return ungettoken(ctx);
  }
}

void expectsemi(CpContext& ctx) {
  if (!expect(ctx, kSemi, ";")) resync(ctx);
}

void startat(CpContext& ctx, StmtNode* s, const Token& t) {
  s->file = &curfile(ctx);
  s->line = t.line;
  s->col = t.column;
}
void endat(StmtNode* s, const Token& t) {
  s->endline = t.line;
  s->endcol = t.column;
}
// The end of a statement is the token just read.
void endhere(CpContext& ctx, StmtNode* s) {
  if (const Token* t = ctx.lex.current()) endat(s, *t);
}

bool startsdeclaration(CpContext& ctx, const Token& t) {
  static constexpr std::uint16_t kStarters[] = {128, 131, 132, 136, 138, 139, 140, 144, 145, 146,
                                                148, 149, 151, 152, 154, 155, 156, 157, 158, kAt, kBool};
  for (std::uint16_t c : kStarters)
    if (t.code == c) return true;
  if (t.code != kIdent) return false;
  Symbol* s = lookup(ctx, t.name, ctx.idents);
  return s && s->kind == kKTypedef;
}

bool isintegerconstant(const ExprNode* e) { return isintconst(e); }

// A loop whose condition always holds and that nothing leaves never falls out of its end.
void loopends(StmtNode* s, const ExprNode* condition) {
  bool forever = !condition || (isintegerconstant(condition) && condition->value != 0);
  if (forever && !(s->sflags & (kSNeedsExit | kSGotoInside))) s->sflags |= kSEndsJump;
}

// A condition: the expression made a test; `missing` and `invalid` name the faults.
ExprNode* condition(CpContext& ctx, CpMsg missing, CpMsg invalid) {
  ExprNode* e = expression(ctx, false);
  if (!e) {
    diagmsg(ctx, missing);
    return intconst(ctx, 0, &ctx.builtin.sint);
  }
  ExprNode* slot = e;
  if (!testexpr(ctx, &slot)) {
    diagmsg(ctx, invalid);
    return intconst(ctx, 0, &ctx.builtin.sint);
  }
  return slot;
}

// ---- labels --------------------------------------------------------------------------------

Symbol* gotolabel(CpContext& ctx, const Name* name) {
  Symbol*& l = ctx.fn.labelindex[name];
  if (!l) l = newsym(ctx, &ctx.fn.labels, name, kKPlain, nullptr);
  return l;
}

// Enters a case or default label on the innermost switch's list, kept in ascending order of
// value; among equal values the newest comes first.
void addcase(CpContext& ctx, std::uint8_t kind, std::int32_t value, StmtNode* s) {
  std::string_view what = kind == kKCase ? "case" : "default";
  if (!ctx.fn.cases) return diagmsg(ctx, CpMsg::invalidlabel, what);
  for (Symbol* c = *ctx.fn.cases; c; c = c->next)
    if (c->kind == kind && c->value == value) return diagmsg(ctx, CpMsg::duplicatelabel, what);
  Symbol** at = ctx.fn.cases;
  while (*at && (*at)->value < value) at = &(*at)->next;
  Symbol* c = newsym(ctx, at, nullptr, kind, nullptr);
  c->value = value;
  c->stmt = s;
  s->sflags |= kSCaseLabel;
}

// labels = {"case" constant ":" | "default" ":" | name ":"}; the first token of the statement
// itself is left unread.
void labels(CpContext& ctx, StmtNode* s) {
  for (;;) {
    const Token& t = gettoken(ctx);
    if (!s->file) startat(ctx, s, t);
    if (t.code == kKwCase) {
      std::int32_t value = 0;
      if (constantexpr(ctx, value)) addcase(ctx, kKCase, value, s);
      expect(ctx, kColon, ":");
    } else if (t.code == kKwDefault) {
      addcase(ctx, kKDefault, 0, s);
      expect(ctx, kColon, ":");
    } else if (t.code == kIdent) {
      const Name* name = t.name;
      const long line = t.line;
      const std::uint32_t column = t.column;
      if (gettoken(ctx).code != kColon) {
        ungettoken(ctx);
        ungettoken(ctx);
        return;
      }
      Symbol* l = gotolabel(ctx, name);
      if (l->flags & kFDefined) {
        diagat(ctx, line, column, CpMsg::redefinedlabel, text(name));
      } else {
        l->flags = (l->flags & kFUsed) | kFDefined;
        l->stmt = s;
      }
      s->sflags |= kSGotoTarget;
    } else {
      ungettoken(ctx);
      return;
    }
    if (!s->label) s->label = static_cast<std::uint16_t>(newlabel(ctx));
    forgetvalues(ctx);
  }
}

// ---- the statements ------------------------------------------------------------------------

void breakorcontinue(CpContext& ctx, StmtNode* s, StmtNode* target, std::uint16_t flag, CpMsg invalid) {
  if (target) {
    s->body = target;
    target->sflags |= flag;
  } else {
    diagmsg(ctx, invalid);
  }
  expectsemi(ctx);
  s->sflags |= kSEndsJump;
}

// "(" expression ")" of if and while: the condition made a test; the statement ends at ')'.
ExprNode* head(CpContext& ctx, StmtNode* s, CpMsg missing, CpMsg invalid) {
  expect(ctx, kLParen, "(");
  ExprNode* e = condition(ctx, missing, invalid);
  expect(ctx, kRParen, ")");
  endhere(ctx, s);
  expandinline(ctx, e, true);
  return e;
}

// The statement a head controls; the head's own end position stays the statement's.
StmtNode* controlled(CpContext& ctx, StmtNode* s, StmtNode* cont, StmtNode* brk) {
  long endline = s->endline;
  std::uint32_t endcol = s->endcol;
  StmtNode* body = statement(ctx, cont, brk);
  s->endline = endline, s->endcol = endcol;
  return body;
}

// The end of a for or while loop around its body.
void endloop(CpContext& ctx, StmtNode* s) {
  s->sflags |= s->body->sflags & kSGotoTarget;
  --ctx.expr.loopdepth;
  loopends(s, s->expr);
  forgetvalues(ctx);
}

// do = "do" statement "while" "(" expression ")" ";"
void dostmt(CpContext& ctx, StmtNode* s) {
  ++ctx.expr.loopdepth;
  forgetvalues(ctx);
  s->body = statement(ctx, s, s);
  s->sflags |= s->body->sflags & kSGotoTarget;
  expect(ctx, kWhile, "while");
  if (const Token& t = gettoken(ctx); true) {
    s->line = t.line;
    ungettoken(ctx);
  }
  if (accept(ctx, kLParen)) {
    const Token* t = ctx.lex.current();
    s->line2 = t->line;
    s->col2 = t->column;
  } else {
    diagmsg(ctx, CpMsg::missing, "(");
  }
  forgetvalues(ctx);
  s->expr = condition(ctx, CpMsg::missingdotest, CpMsg::invaliddotest);
  if (isintegerconstant(s->expr) && s->expr->value != 0) loopends(s, s->expr);
  expect(ctx, kRParen, ")");
  expandinline(ctx, s->expr, true);
  --ctx.expr.loopdepth;
  expect(ctx, kSemi, ";");
  endhere(ctx, s);
  forgetvalues(ctx);
}

// for = "for" "(" [expression] ";" [expression] ";" [expression] ")" statement
void forstmt(CpContext& ctx, StmtNode* s) {
  expect(ctx, kLParen, "(");
  s->init = expression(ctx, true);
  if (expect(ctx, kSemi, ";")) {
    s->line2 = ctx.lex.current()->line;
    s->col2 = ctx.lex.current()->column;
  }
  expandinline(ctx, s->init, false);
  forgetvalues(ctx);
  ++ctx.expr.loopdepth;
  if (ExprNode* e = expression(ctx, false)) {
    s->expr = e;
    if (!testexpr(ctx, &s->expr)) {
      diagmsg(ctx, CpMsg::invalidfortest);
      s->expr = nullptr;
    }
  }
  if (expect(ctx, kSemi, ";")) {
    s->line3 = ctx.lex.current()->line;
    s->col3 = ctx.lex.current()->column;
  }
  expandinline(ctx, s->expr, true);
  forgetvalues(ctx);
  s->step = expression(ctx, true);
  expect(ctx, kRParen, ")");
  endhere(ctx, s);
  expandinline(ctx, s->step, false);
  forgetvalues(ctx);
  s->body = controlled(ctx, s, s, s);
  endloop(ctx, s);
}

// while = "while" "(" expression ")" statement
void whilestmt(CpContext& ctx, StmtNode* s) {
  ++ctx.expr.loopdepth;
  forgetvalues(ctx);
  s->expr = head(ctx, s, CpMsg::missingwhiletest, CpMsg::invalidwhiletest);
  s->body = controlled(ctx, s, s, s);
  endloop(ctx, s);
}

// if = "if" "(" expression ")" statement ["else" statement]
void ifstmt(CpContext& ctx, StmtNode* s, StmtNode* cont, StmtNode* brk) {
  s->expr = head(ctx, s, CpMsg::missingiftest, CpMsg::invalidiftest);
  // Values known before the test hold in the then part; what it changed is forgotten before
  // the else part and after the statement.
  s->body = controlled(ctx, s, cont, brk);
  forgetvalues(ctx);
  if (accept(ctx, kKwElse)) {
    s->other = controlled(ctx, s, cont, brk);
    if ((s->body->sflags & kSEndsJump) && (s->other->sflags & kSEndsJump)) s->sflags |= kSEndsJump;
    if (s->other->sflags & (kSGotoTarget | kSCaseLabel)) s->sflags |= kSGotoTarget;
    forgetvalues(ctx);
  }
  if (s->body->sflags & (kSGotoTarget | kSCaseLabel)) s->sflags |= kSGotoTarget;
}

// return = "return" [expression] ";"
void returnstmt(CpContext& ctx, StmtNode* s) {
  TypeNode* rt = ctx.fn.rettype;
  ExprNode* e = expression(ctx, false);
  if (!e) {
    if (warningsenabled(ctx) && rt && tcode(rt) != kTyVoid) diagmsg(ctx, CpMsg::missingreturnexpr);
  } else {
    if (tcode(e->type) == kTyArray || tcode(e->type) == kTyFunction) decay(ctx, e);
    substitute(ctx, &e);
    if (!rt || tcode(rt) == kTyVoid) {
      diagmsg(ctx, CpMsg::unexpectedreturn);
    } else if (isrecordtype(rt)) {
      if (!sametype(ctx, rt, e->type)) diagmsg(ctx, CpMsg::badstructreturn);
    } else {
      bool nullpointer = ispointer(rt) && isintconst(e) && e->value == 0;
      if (!nullpointer && !assignable(ctx, rt, e->type)) diagmsg(ctx, CpMsg::incompatiblereturn);
      else if (warningsenabled(ctx) && isarith(rt) && isarith(e->type))
        checkassign(ctx, rt, e->type, isintconst(e) ? std::optional<std::int32_t>(e->value) : std::nullopt);
      e = convert(ctx, e, rt);
    }
    s->expr = e;
  }
  expectsemi(ctx);
  endhere(ctx, s);
  s->sflags |= kSEndsJump;
  if (Symbol* exit = ctx.fn.inlineexit) {
    // In an expanded inline body: the value goes to the call's temporary, then to the end.
    s->kind = kStGoto;
    s->target = exit;
    if (s->expr && ctx.fn.inlinedest) {
      ExprNode* dest = newnode(ctx, 0, ctx.fn.inlinedest->type);
      *dest = *ctx.fn.inlinedest;
      dest->leaf |= kLInitTarget;
      s->expr = assignop(ctx, newnode(ctx, kAssign, dest->type, dest, s->expr));
    }
    expandinline(ctx, s->expr, false);
    forgetvalues(ctx);
    return;
  }
  expandinline(ctx, s->expr, true);
}

// switch = "switch" "(" expression ")" statement
void switchstmt(CpContext& ctx, StmtNode* s, StmtNode* cont) {
  expect(ctx, kLParen, "(");
  ExprNode* e = expression(ctx, false);
  if (!e) {
    diagmsg(ctx, CpMsg::missingswitchtest);
    e = intconst(ctx, 0, &ctx.builtin.sint);
  } else {
    substitute(ctx, &e);
    if (tcode(e->type) >= 0x4C) {
      diagmsg(ctx, CpMsg::invalidswitchtest);
      e = intconst(ctx, 0, &ctx.builtin.sint);
    }
  }
  s->expr = e;
  expect(ctx, kRParen, ")");
  endhere(ctx, s);
  expandinline(ctx, s->expr, true);
  Symbol** saved = ctx.fn.cases;
  ctx.fn.cases = &s->cases;
  s->body = controlled(ctx, s, cont, s);
  ctx.fn.cases = saved;
  s->sflags |= s->body->sflags & kSGotoTarget;
  forgetvalues(ctx);
  if (warningsenabled(ctx)) {
    const StmtNode* first = s->body->kind == kStBlock ? s->body->body : s->body;
    if (first && !(first->sflags & (kSCaseLabel | kSGotoTarget))) diagunreachable(ctx, first);
  }
}

// asm = #asm-text {#asm-text}
void asmstmt(CpContext& ctx, StmtNode* s, const Token& first) {
  StmtNode** tail = &s->body;
  for (const Token* t = &first; t->code == kAsmText; t = &gettoken(ctx)) {
    if (t->asmtext && !t->asmtext->empty()) {
      StmtNode* n = ctx.stmts.make();
      n->kind = kStAsm;
      startat(ctx, n, *t);
      n->endline = t->line;
      n->endcol = t->column + t->length;
      n->text = &ctx.fn.texts.emplace_back(*t->asmtext);
      *tail = n;
      tail = &n->succ;
    }
  }
  ungettoken(ctx);
  endhere(ctx, s);
  // The text may store anything and call any function (jsr _f): nothing known before it holds
  // after it, as after a call.
  forgetvalues(ctx);
}

}  // namespace

void diagunreachable(CpContext& ctx, const StmtNode* s) { diagat(ctx, s->line, s->col, CpMsg::unreachable); }

// statement = labels (block | asm | break | continue | do | for | goto | if | return | switch
//             | while | [expression] ";")
StmtNode* statement(CpContext& ctx, StmtNode* cont, StmtNode* brk) {
  NestingGuard guard(ctx, CpMsg::statementtoodeep);
  StmtNode* s = ctx.stmts.make();
  if (guard.deep()) {
    resync(ctx);
    return s;
  }
  labels(ctx, s);
  const Token& t = gettoken(ctx);
  s->kind = static_cast<std::uint8_t>(t.code);
  if (startsdeclaration(ctx, t)) {
    diagmsg(ctx, CpMsg::misplacedlocal);
    s->kind = kStExpr;
    ungettoken(ctx);
    resync(ctx);
    endhere(ctx, s);
    return s;
  }
  switch (t.code) {
    case kLBrace: compound(ctx, cont, brk, s, false); break;
    case kAsmText: asmstmt(ctx, s, t); break;
    case kKwBreak: breakorcontinue(ctx, s, brk, kSNeedsExit, CpMsg::invalidbreak); break;
    case kKwContinue: breakorcontinue(ctx, s, cont, kSNeedsContinue, CpMsg::invalidcontinue); break;
    case kKwDo: dostmt(ctx, s); break;
    case kKwElse:
      diagmsg(ctx, CpMsg::unexpectedelse);
      endhere(ctx, s);
      break;
    case kKwFor: forstmt(ctx, s); break;
    case kKwGoto: {
      const Token& n = gettoken(ctx);
      if (n.code == kIdent) {
        Symbol* l = gotolabel(ctx, n.name);
        l->flags |= kFUsed;
        if (!l->line) l->line = n.line, l->column = n.column;
        s->target = l;
      } else {
        ungettoken(ctx);
        diagmsg(ctx, CpMsg::missinggotolabel);
      }
      expectsemi(ctx);
      endhere(ctx, s);
      s->sflags |= kSEndsJump;
      if (cont) cont->sflags |= kSGotoInside;
      break;
    }
    case kKwIf: ifstmt(ctx, s, cont, brk); break;
    case kKwReturn: returnstmt(ctx, s); break;
    case kKwSwitch: switchstmt(ctx, s, cont); break;
    case kWhile: whilestmt(ctx, s); break;
    default:
      ungettoken(ctx);
      s->kind = kStExpr;
      s->expr = expression(ctx, true);
      if (s->expr && (tcode(s->expr->type) == kTyArray || tcode(s->expr->type) == kTyFunction)) decay(ctx, s->expr);
      if (!accept(ctx, kSemi)) {
        diagmsg(ctx, CpMsg::missing, ";");
        resync(ctx);
      }
      endhere(ctx, s);
      expandinline(ctx, s->expr, false);
      break;
  }
  return s;
}

namespace {

// Marks a statement that nothing can reach: 16 when it (and all it holds) may be dropped, 0
// when something inside can be reached from outside.
std::uint16_t markunreachable(StmtNode* s) {
  switch (s->kind) {
    case kStBlock:
      for (StmtNode* t = s->body; t; t = t->succ) {
        if (t->label) return 0;
        if (t->kind != kStExpr && !markunreachable(t)) return 0;
        t->sflags |= kSRemoved;
      }
      break;
    case kStDo:
    case kStFor:
    case kStSwitch:
    case kStWhile:
      if (s->body && (s->body->sflags & kSGotoTarget)) return 0;
      break;
    case kStIf:
      if ((s->body && (s->body->sflags & kSGotoTarget)) || (s->other && (s->other->sflags & kSGotoTarget))) return 0;
      break;
    default: return 0;
  }
  s->sflags |= kSRemoved;
  return kSRemoved;
}

}  // namespace

// The end of the unit finds the hoisted symbols on the file's list. A name used without any
// declaration is reported here, where it was first used.
void hoist(CpContext& ctx, Symbol*& locals) {
  Symbol** at = &locals;
  while (Symbol* s = *at) {
    bool undeclared = s->kind == kKPlain && !(s->flags & (kFDefined | kFImplicitFn));
    bool implicit = (s->flags & kFImplicitFn) || undeclared;
    if (!implicit) {
      at = &s->next;
      continue;
    }
    if (undeclared && !(s->flags & kFReported)) {
      s->flags |= kFReported;
      diagat(ctx, s->line, s->column, CpMsg::undefined, text(s->name));
    }
    *at = s->next;
    pushident(ctx, s);
  }
}

// block = "{" {local-declaration} {statement} "}"
StmtNode* compound(CpContext& ctx, StmtNode* cont, StmtNode* brk, StmtNode* block, bool body) {
  if (!block) {
    block = ctx.stmts.make();
    if (const Token* t = ctx.lex.current()) startat(ctx, block, *t);
  }
  block->kind = kStBlock;
  BlockMarks marks = openblock(ctx);
  std::vector<StmtNode*> saved;
  saved.swap(ctx.fn.inits);
  localdeclarations(ctx);
  StmtNode** tail = &block->body;
  for (StmtNode* s : ctx.fn.inits) {
    expandinline(ctx, s->expr, false);
    *tail = s;
    tail = &s->succ;
  }
  ctx.fn.inits.swap(saved);
  std::uint16_t unreachable = 0;
  bool reported = false;
  const Token* close = nullptr;
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kRBrace) {
      close = &t;
      break;
    }
    if (t.code == kEnd) {
      diagmsg(ctx, CpMsg::unexpectedeof);
      close = &t;
      break;
    }
    ungettoken(ctx);
    StmtNode* s = statement(ctx, cont, brk);
    *tail = s;
    tail = &s->succ;
    if (s->sflags & (kSGotoTarget | kSCaseLabel)) block->sflags |= kSGotoTarget;
    if (!s->label) {
      if (unreachable && s->kind != kStExpr) unreachable = markunreachable(s);
      else s->sflags |= unreachable;
    } else {
      unreachable = 0;
    }
    if (s->sflags & kSEndsJump) unreachable = kSRemoved;
    if (s->kind != kStExpr || s->expr) {
      if (s->sflags & kSRemoved) {
        if (!reported && warningsenabled(ctx)) diagunreachable(ctx, s);
        reported = true;
      } else {
        reported = false;
      }
    }
  }
  endat(block, *close);
  if (unreachable) block->sflags |= kSEndsJump;
  if (body && !unreachable) {
    if (warningsenabled(ctx) && ctx.fn.rettype && tcode(ctx.fn.rettype) != kTyVoid)
      diagmsg(ctx, CpMsg::missingexplicitreturn);
    StmtNode* r = ctx.stmts.make();
    r->kind = kStReturn;
    startat(ctx, r, *close);
    endat(r, *close);
    *tail = r;
  }
  block->locals = closeblock(ctx, marks);
  hoist(ctx, block->locals);
  ctx.fn.blocks.push_back(block);
  return block;
}

}  // namespace cp05
