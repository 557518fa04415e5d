// Inline expansion. An inline function's body is kept as the tokens it was read from; each
// call is replaced by a block that copies the arguments into locals named as the parameters
// and then parses those tokens again, its `return`s turned into an assignment to a temporary
// and a jump to the block's end. The block runs before the statement's expression (a statement
// wrapper), where the temporary stands in for the call.
//
// An argument whose parameter the body never reads is evaluated for its effects alone (a
// variable or a constant makes no code). A parameter the body only reads is read as its
// argument where that keeps the meaning (a constant, an address, a variable nothing can
// change before the read); every other argument is copied once, so the body sees the value of
// the call whatever it does. Calls that C evaluates only on some paths (the right of '&&' and
// '||', the branches of '?:') move with their operator into an `if` statement that sets a
// temporary. Temporaries are reused by later statements of their block, never by two holders
// in one statement.
#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

ExprNode* leafof(CpContext& ctx, Symbol* s) {
  ExprNode* e = newnode(ctx, 0, plain(s->type));
  e->leaf = kLMemory | kLSymbol;
  e->symbol = s;
  return e;
}

StmtNode* newstatement(CpContext& ctx, std::uint8_t kind) {
  StmtNode* s = ctx.stmts.make();
  s->kind = kind;
  s->file = &curfile(ctx);
  if (const Token* t = ctx.lex.current()) s->line = s->endline = t->line, s->col = t->column;
  return s;
}

// `target = value` as a statement, the target being a temporary or an expansion's local.
StmtNode* assignment(CpContext& ctx, ExprNode* target, ExprNode* value) {
  ExprNode* t = newnode(ctx, 0, target->type);
  *t = *target;
  t->leaf |= kLInitTarget;
  if (isarith(target->type) && isarith(value->type) && !sametype(ctx, target->type, value->type))
    value = convert(ctx, value, target->type);
  StmtNode* s = newstatement(ctx, kStExpr);
  s->expr = assignop(ctx, newnode(ctx, kAssign, target->type, t, value));
  return s;
}

namespace {

const CpContext::InlineBody* inlinebody(const CpContext& ctx, const ExprNode* call) {
  if (call->op != kOpCall || !isleaf(call->left) || !(call->left->leaf & kLSymbol) || !call->left->symbol) return nullptr;
  const Symbol* fn = call->left->symbol;
  if (!(fn->space & kSInline)) return nullptr;
  auto it = ctx.inlines.find(fn);
  return it == ctx.inlines.end() ? nullptr : &it->second;
}

bool hasinline(const CpContext& ctx, const ExprNode* e) {
  if (!e) return false;
  if (inlinebody(ctx, e)) return true;
  return hasinline(ctx, e->left) || hasinline(ctx, e->middle) || hasinline(ctx, e->right);
}

bool istemp(const Symbol* s) { return s->name && s->name->text.starts_with(".temp_"); }

}  // namespace

ExprNode* newtemp(CpContext& ctx, TypeNode* type) {
  Symbol* t = nullptr;
  // Temporaries live in the function's blocks, above the file's names on the list.
  for (Symbol* s = ctx.idents; s && s != ctx.fn.filescope && !t; s = s->next)
    if (istemp(s) && !(s->flags & kFBusy) && sametype(ctx, s->type, type)) t = s;
  if (!t) {
    std::string name = ".temp_" + std::to_string(++ctx.inlinetemps) + ".";
    t = newsym(ctx, &ctx.idents, intern(ctx, name), kKAuto, type);
    t->space = mergespace(ctx, 0, kKAuto, type->code);
    t->flags |= kFDefined | kFUsed;
  }
  t->flags |= kFBusy;
  ++t->uses;
  ctx.tempstaken = true;
  return leafof(ctx, t);
}

namespace {

void chain(StmtNode* block, std::initializer_list<StmtNode*> list) {
  StmtNode** tail = &block->body;
  while (*tail) tail = &(*tail)->succ;
  for (StmtNode* s : list) {
    *tail = s;
    tail = &s->succ;
  }
}

// The value a parameter can be read as in place of a copy of its argument (null: it is copied),
// when that keeps the meaning: the body never assigns the parameter nor takes its address, and
// the argument is a constant, an address, or a variable that nothing can change before the body
// reads it (a local of the caller whose address is never taken, or, for a parameter read once,
// any variable when the body changes nothing but its own locals); no argument of the call may
// change anything either. Not with -nc.
const ExprNode* bindvalue(CpContext& ctx, const CpContext::InlineBody& body, const CpContext::InlineParam& use,
                          const TypeNode* type, const ExprNode* arg, bool sideeffects) {
  if (ctx.opt.nc || use.assigned || use.addressed || !isleaf(arg)) return nullptr;
  std::uint8_t c = tcode(type);
  if (c == kTyStruct || c == kTyUnion || c == kTyArray || c == kTyBool || isbitfield(arg->type)) return nullptr;
  if (isintconst(arg) || isfloatconst(arg) || isaddrleaf(arg)) return arg;
  if (sideeffects || !(arg->leaf & kLMemory) || !(arg->leaf & kLSymbol) || !arg->symbol) return nullptr;
  const Symbol* v = arg->symbol;
  if (v->space & kSVolatile) return nullptr;
  bool local = (v->kind == kKAuto || v->kind == kKRegister || v->kind == kKParam || v->kind == kKRegParam) &&
               !(v->flags & kFAddrExplicit);
  if (local || (use.uses == 1 && !body.writes)) return arg;
  return nullptr;
}

// The expansion of one call: the block to run and the temporary with its value (null when
// the value is not used or there is none).
struct Expanded {
  StmtNode* block = nullptr;
  ExprNode* value = nullptr;
};

Expanded expandcall(CpContext& ctx, ExprNode* call, bool value) {
  Symbol* fn = call->left->symbol;
  if (fn->flags & kFExpanding) {
    diagmsg(ctx, CpMsg::recursiveinline);
    return {};
  }
  const CpContext::InlineBody& body = ctx.inlines.at(fn);
  TypeNode* rettype = body.type->sub;
  Expanded x;
  if (value && rettype && tcode(rettype) != kTyVoid) x.value = newtemp(ctx, rettype);
  x.block = newstatement(ctx, kStBlock);
  BlockMarks marks = openblock(ctx);
  std::vector<ExprNode*> args;
  ExprNode* a = call->right;
  for (; a && a->op == kOpArg; a = a->right) args.push_back(a->left);
  if (a) args.push_back(a);
  // An argument that is evaluated and changes something may change what another one reads.
  bool sideeffects = false;
  for (std::size_t k = 0; k < args.size() && k < body.params.size(); ++k)
    if (body.params[k].used && !hasnoeffect(ctx, args[k])) sideeffects = true;
  std::vector<Symbol*> substituted;
  std::size_t i = 0;
  for (Symbol* p = body.type->params; p; p = p->link, ++i) {
    if (!p->type || (p->type->code == kTyVoid && !p->name)) break;
    if (!p->name) continue;
    Symbol* local = newsym(ctx, &ctx.idents, p->name, kKAuto, p->type);
    local->space = mergespace(ctx, 0, kKAuto, p->type->code);
    local->flags |= kFDefined;
    local->line = p->line;
    local->column = p->column;
    if (i >= args.size()) continue;
    if (i >= body.params.size() || !body.params[i].used) {
      // The body never reads the parameter: its argument is evaluated for its effects alone.
      if (!hasnoeffect(ctx, args[i])) {
        StmtNode* effect = newstatement(ctx, kStExpr);
        effect->expr = args[i];
        chain(x.block, {effect});
      }
      continue;
    }
    local->flags |= kFUsed;
    if (const ExprNode* value = bindvalue(ctx, body, body.params[i], p->type, args[i], sideeffects)) {
      // The body reads the value itself: the local is a constant of that value.
      ConstPart part;
      part.leaf = *value;
      part.size = typesize(ctx, p->type, true);
      ConstValue& v = ctx.constvalues.emplace_back();
      v.parts.push_back(part);
      local->constvalue = &v;
      local->space |= kSConst;
      local->flags |= kFExpanding;
      substituted.push_back(local);
      continue;
    }
    chain(x.block, {assignment(ctx, leafof(ctx, local), args[i])});
  }
  // The body is read from its tokens with the caller's lexer, labels and switch put aside.
  LexerState lexer = ctx.lex;
  const std::vector<RecordedToken>* replay = ctx.replay;
  std::size_t replaypos = ctx.replaypos;
  const RecordedToken* replayed = ctx.replayed;
  Symbol* labels = ctx.fn.labels;
  std::unordered_map<const Name*, Symbol*> labelindex = std::move(ctx.fn.labelindex);
  Symbol** cases = ctx.fn.cases;
  TypeNode* callerreturn = ctx.fn.rettype;
  Symbol* exit = ctx.fn.inlineexit;
  ExprNode* dest = ctx.fn.inlinedest;
  Symbol* exits = nullptr;
  ctx.fn.labels = nullptr;
  ctx.fn.labelindex.clear();
  ctx.fn.cases = nullptr;
  ctx.fn.rettype = rettype;
  ctx.fn.inlineexit = newsym(ctx, &exits, nullptr, kKPlain, nullptr);
  ctx.fn.inlinedest = x.value;
  ctx.lex = LexerState{};
  startreplay(ctx, body.tokens);
  fn->flags |= kFExpanding;
  ++ctx.inlinenesting;
  StmtNode* inner = compound(ctx, nullptr, nullptr, nullptr, false);
  --ctx.inlinenesting;
  fn->flags &= ~kFExpanding;
  // A parameter read as its argument needs no place.
  for (Symbol* l : substituted) l->flags &= ~kFUsed;
  for (Symbol* l = ctx.fn.labels; l; l = l->next)
    if (!(l->flags & kFDefined)) diagat(ctx, l->line, l->column, CpMsg::undefinedlabel, l->name ? std::string_view(l->name->text) : "");
  StmtNode* end = newstatement(ctx, kStExpr);
  end->label = static_cast<std::uint16_t>(newlabel(ctx));
  end->sflags |= kSGotoTarget;
  ctx.fn.inlineexit->stmt = end;
  ctx.fn.inlineexit->flags |= kFDefined | kFUsed;
  ctx.fn.labels = labels;
  ctx.fn.labelindex = std::move(labelindex);
  ctx.fn.cases = cases;
  ctx.fn.rettype = callerreturn;
  ctx.fn.inlineexit = exit;
  ctx.fn.inlinedest = dest;
  ctx.lex = lexer;
  ctx.replay = replay;
  ctx.replaypos = replaypos;
  ctx.replayed = replayed;
  chain(x.block, {inner, end});
  x.block->locals = closeblock(ctx, marks);
  hoist(ctx, x.block->locals);
  ctx.fn.blocks.push_back(x.block);
  forgetvalues(ctx);
  return x;
}

// Expands the inline calls under `slot`, their blocks appended to `prefix` in the order they
// run. With `value` false the slot may come back empty (nothing is left to evaluate).
void expand(CpContext& ctx, ExprNode*& slot, std::vector<StmtNode*>& prefix, bool value);
void wrap(CpContext& ctx, ExprNode*& slot, bool value);

// `left && right` (or '||') with an inline call on the right: T = 0 (1); if (left) T = right != 0.
void expandlogical(CpContext& ctx, ExprNode*& slot, std::vector<StmtNode*>& prefix) {
  ExprNode* e = slot;
  bool isand = e->op == kAndAnd;
  ExprNode* t = newtemp(ctx, &ctx.builtin.uchar);
  prefix.push_back(assignment(ctx, t, intconst(ctx, isand ? 0 : 1, &ctx.builtin.uchar)));
  StmtNode* branch = newstatement(ctx, kStIf);
  branch->expr = isand ? e->left : negatetest(ctx, e->left);
  ExprNode* right = e->right;
  if (!testexpr(ctx, &right)) right = intconst(ctx, 0, &ctx.builtin.sint);
  branch->body = assignment(ctx, t, right);
  wrap(ctx, branch->body->expr, false);
  prefix.push_back(branch);
  slot = binaryop(ctx, newnode(ctx, kNe, &ctx.builtin.sint, t, intconst(ctx, 0, &ctx.builtin.uchar)));
}

// `c ? a : b` with an inline call in a branch: if (c) T = a; else T = b.
void expandconditional(CpContext& ctx, ExprNode*& slot, std::vector<StmtNode*>& prefix, bool value) {
  ExprNode* e = slot;
  bool keep = value && tcode(e->type) != kTyVoid;
  ExprNode* t = keep ? newtemp(ctx, e->type) : nullptr;
  auto part = [&](ExprNode* v) {
    StmtNode* s = t ? assignment(ctx, t, v) : newstatement(ctx, kStExpr);
    if (!t) s->expr = v;
    wrap(ctx, s->expr, false);
    return s;
  };
  StmtNode* branch = newstatement(ctx, kStIf);
  branch->expr = e->left;
  if (!testexpr(ctx, &branch->expr)) branch->expr = intconst(ctx, 0, &ctx.builtin.sint);
  branch->body = part(e->middle);
  branch->other = part(e->right);
  prefix.push_back(branch);
  slot = t;
}

void expand(CpContext& ctx, ExprNode*& slot, std::vector<StmtNode*>& prefix, bool value) {
  ExprNode* e = slot;
  if (!e || !hasinline(ctx, e)) return;
  if (e->op == kAndAnd || e->op == kOrOr) {
    expand(ctx, e->left, prefix, true);
    if (hasinline(ctx, e->right)) expandlogical(ctx, slot, prefix);
    return;
  }
  if (e->op == kQuestion) {
    expand(ctx, e->left, prefix, true);
    if (hasinline(ctx, e->middle) || hasinline(ctx, e->right)) expandconditional(ctx, slot, prefix, value);
    return;
  }
  if (e->op == kComma) {
    expand(ctx, e->left, prefix, false);
    expand(ctx, e->right, prefix, value);
    if (!e->left) slot = e->right;
    return;
  }
  if (inlinebody(ctx, e)) {
    for (ExprNode** a = &e->right; *a;) {
      if ((*a)->op == kOpArg) {
        expand(ctx, (*a)->left, prefix, true);
        a = &(*a)->right;
      } else {
        expand(ctx, *a, prefix, true);
        break;
      }
    }
    Expanded x = expandcall(ctx, e, value);
    if (!x.block) return;
    prefix.push_back(x.block);
    slot = x.value;
    if (!slot && value) slot = intconst(ctx, 0, &ctx.builtin.sint);
    return;
  }
  expand(ctx, e->left, prefix, true);
  expand(ctx, e->middle, prefix, true);
  expand(ctx, e->right, prefix, true);
}

void wrap(CpContext& ctx, ExprNode*& slot, bool value) {
  if (!slot || !hasinline(ctx, slot)) return;
  std::vector<StmtNode*> prefix;
  expand(ctx, slot, prefix, value);
  if (prefix.empty()) return;
  StmtNode* first = prefix.front();
  if (prefix.size() > 1) {
    first = newstatement(ctx, kStBlock);
    for (StmtNode* s : prefix) chain(first, {s});
  }
  ExprNode* w = newnode(ctx, kOpWrapper, slot ? slot->type : &ctx.builtin.voidt, nullptr, slot);
  w->stmt = first;
  slot = w;
}

}  // namespace

void expandinline(CpContext& ctx, ExprNode*& slot, bool value) {
  if (!ctx.inlines.empty() && ctx.lex.mode != LexMode::record) wrap(ctx, slot, value);
  // The statement is complete: its temporaries are free for the next one (a statement of an
  // expanded body is part of the caller's statement, whose temporaries stay taken).
  if (ctx.inlinenesting || !ctx.tempstaken) return;
  for (Symbol* s = ctx.idents; s && s != ctx.fn.filescope; s = s->next)
    if (istemp(s)) s->flags &= ~kFBusy;
  ctx.tempstaken = false;
}

}  // namespace cp05
