// Function definitions: the parameters entered as locals at their argument offsets, the body
// parsed by `compound`, its goto labels checked, the frame laid out, and the function group
// written. Nothing is written once the unit has an error.
//
// The frame: automatic locals lie below the frame base in declaration order; the locals of
// sibling blocks share the same bytes (they are never live at once), a nested block's locals
// lie below those of the blocks around it, and a local that is never used takes no space.
// Register locals live in the frame like automatic ones, so both register slots stay free.
//
// An inline function is not written: its tokens are kept for the calls (inline.cpp).
//
// The statement, expression and type pools are handed back when the function is done; the
// types and expression nodes made before it are kept for good.
#include <algorithm>

#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

void diagat(CpContext& ctx, long line, std::uint32_t column, CpMsg message, std::string_view argument) {
  if (ctx.lex.cur < 0) return diagmsg(ctx, message, argument);
  Token& t = ctx.lex.ring[static_cast<std::size_t>(ctx.lex.cur)];
  long savedline = t.line;
  std::uint32_t savedcolumn = t.column, savedlength = t.length;
  std::uint16_t savedcode = t.code;
  t.line = line;
  t.column = column;
  t.length = 0;
  if (t.code == 0) t.code = kSemi;
  diagmsg(ctx, message, argument);
  t.line = savedline;
  t.column = savedcolumn;
  t.length = savedlength;
  t.code = savedcode;
}

TypeNode* booltype(CpContext& ctx) {
  TypeNode* t = ctx.types.make(kTyBool, nullptr);
  t->width = 1;
  return t;
}

namespace {

constexpr std::uint8_t kBothSlotsFree = 3;

std::string_view text(const Name* n) { return n ? std::string_view(n->text) : std::string_view(); }

// Enters the parameters as locals at their argument offsets; returns the argument size.
std::int32_t enterparams(CpContext& ctx, TypeNode* type) {
  std::int32_t offset = 0;
  for (Symbol* p = type->params; p; p = p->link) {
    if (p->type && p->type->code == kTyVoid && !p->name) break;
    if (p->kind == kKRegParam) p->kind = kKParam;
    if (!p->type) p->type = &ctx.builtin.sint;
    if (!p->name) {
      diagmsg(ctx, CpMsg::missingargname);
      offset += typesize(ctx, p->type, true);
      continue;
    }
    Symbol* local = newsym(ctx, &ctx.idents, p->name, kKParam, p->type->code == kTyBool ? booltype(ctx) : p->type);
    local->space = p->space;
    local->line = p->line;
    local->column = p->column;
    std::uint16_t stack = ctx.dataspaces[2] & kSMemory;
    if ((p->space & kSMemory) && (p->space & kSMemory) != stack) diagmsg(ctx, CpMsg::invalidargspace, text(p->name));
    local->value = offset;
    local->flags |= kFDefined;
    if (offset == 0) local->flags |= kFLast;
    offset += typesize(ctx, p->type, true);
  }
  return offset;
}

// The automatic locals of a block in declaration order, below `base`; nested blocks below them.
void layout(CpContext& ctx, StmtNode* s, std::int32_t base, std::int32_t& low);

void layoutblock(CpContext& ctx, StmtNode* block, std::int32_t base, std::int32_t& low) {
  std::vector<Symbol*> order;
  for (Symbol* l = block->locals; l; l = l->next) order.push_back(l);
  std::int32_t at = base;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Symbol* l = *it;
    if (l->kind == kKRegister) l->kind = kKAuto;
    if (l->kind != kKAuto) {
      l->flags |= kFFramed;
      continue;
    }
    if (!(l->flags & kFUsed)) continue;
    at -= typesize(ctx, l->type, true);
    l->value = at;
    l->flags |= kFFramed;
  }
  low = std::min(low, at);
  for (StmtNode* t = block->body; t; t = t->succ) layout(ctx, t, at, low);
}

// The blocks of expanded inline calls, run before an expression, lie below the locals of the
// block around them; one statement's blocks never overlap another's in time.
void layoutexpr(CpContext& ctx, const ExprNode* e, std::int32_t base, std::int32_t& low) {
  if (!e) return;
  if (e->op == kOpWrapper) layout(ctx, e->stmt, base, low);
  layoutexpr(ctx, e->left, base, low);
  layoutexpr(ctx, e->middle, base, low);
  layoutexpr(ctx, e->right, base, low);
}

void layout(CpContext& ctx, StmtNode* s, std::int32_t base, std::int32_t& low) {
  if (!s) return;
  layoutexpr(ctx, s->expr, base, low);
  layoutexpr(ctx, s->init, base, low);
  layoutexpr(ctx, s->step, base, low);
  switch (s->kind) {
    case kStBlock: return layoutblock(ctx, s, base, low);
    case kStIf: layout(ctx, s->other, base, low); [[fallthrough]];
    case kStTestless:
    case kStDo:
    case kStFor:
    case kStSwitch:
    case kStWhile: layout(ctx, s->body, base, low); break;
  }
}

// A block-scope `extern` declaration that the body uses is an external reference.
void putblockexterns(CpContext& ctx) {
  for (StmtNode* b : ctx.fn.blocks)
    for (Symbol* l = b->locals; l; l = l->next)
      if (l->kind == kKExtern && l->name && (l->flags & kFUsed)) putxref(ctx, l, 0);
}

// Static locals without an initializer get their zeroed storage after the function group.
void putstaticlocals(CpContext& ctx) {
  for (StmtNode* b : ctx.fn.blocks)
    for (Symbol* l = b->locals; l; l = l->next) {
      if (l->kind != kKStatic || (l->flags & kFEmitted) || !l->type || l->type->code == kTyFunction) continue;
      putsymdef(ctx, l);
      putreserve(ctx, typesize(ctx, l->type));
      putend(ctx);
      l->flags |= kFEmitted;
    }
}

}  // namespace

void funcdef(CpContext& ctx, Symbol* fn, TypeNode* type, long declline) {
  ctx.types.keep();
  ctx.exprs.keep();
  forgetvalues(ctx);
  if (fn->flags & kFEmitted) diagmsg(ctx, CpMsg::redeclaredfunction, text(fn->name));
  BlockMarks marks = openblock(ctx);
  std::int32_t argsize = enterparams(ctx, type);
  (void)argsize;
  ctx.fn = {};
  ctx.fn.function = fn;
  ctx.fn.rettype = type->sub;
  if (type->sub && isrecordtype(type->sub) && !plain(type->sub)->complete) diagmsg(ctx, CpMsg::incompletereturn);
  ctx.expr.calls = ctx.expr.inlinecalls = 0;
  const Token& brace = gettoken(ctx);
  long braceline = brace.line;
  // An inline function's body is kept as its tokens, read again at each call.
  CpContext::InlineBody* recorded = nullptr;
  if (fn->space & kSInline) {
    if ((fn->flags & kFUsed) && !(fn->flags & kFEmitted)) diagmsg(ctx, CpMsg::usageconflict, text(fn->name));
    recorded = &ctx.inlines[fn];
    *recorded = {};
    recorded->type = type;
    startrecording(ctx, recorded->tokens);
    fn->flags |= kFExpanding;
  }
  StmtNode* body = compound(ctx, nullptr, nullptr, nullptr, true);
  if (recorded) {
    normalmode(ctx);
    fn->flags &= ~kFExpanding;
  }
  Symbol* params = closeblock(ctx, marks);
  hoist(ctx, params);
  if (recorded) {
    for (const Symbol* p = type->params; p && p->type && !(p->type->code == kTyVoid && !p->name); p = p->link) {
      const Symbol* local = p->name ? lookup(ctx, p->name, params) : nullptr;
      recorded->used.push_back(local && (local->flags & kFUsed));
    }
  }
  for (Symbol* l = ctx.fn.labels; l; l = l->next)
    if (!(l->flags & kFDefined)) diagat(ctx, l->line, l->column, CpMsg::undefinedlabel, text(l->name));
  fn->flags |= kFDefined | kFEmitted | kFUsed;
  if (recorded) {
    // Nothing is written: the calls expand the body. After an error no body is usable.
    if (ctx.errors) ctx.inlines.erase(fn);
    else fn->value = 1;
  }
  if (ctx.errors == 0 && !recorded) usedbeforeset(ctx, body);
  if (ctx.errors == 0 && !recorded) {
    transformtree(ctx, body);
    std::int32_t low = 0;
    layout(ctx, body, 0, low);
    putspaces(ctx);
    putblockexterns(ctx);
    FunctionRecord record;
    record.function = fn;
    record.body = body;
    record.params = params;
    record.declline = declline;
    record.braceline = braceline;
    record.frame = low;
    record.freeslots = kBothSlotsFree;
    record.gotolabels = ctx.fn.labels;
    Symbol* declared = fn->type->params;
    fn->type->params = type->params;  // the definition's names and kinds
    putfunction(ctx, record);
    fn->type->params = declared;
    putstaticlocals(ctx);
  }
  forgetvalues(ctx);
  for (StmtNode* b : ctx.fn.blocks)
    for (Symbol *l = b->locals, *next = nullptr; l; l = next) {
      next = l->next;
      if (l->kind != kKStatic) ctx.symbols.release(l);
    }
  for (Symbol *p = params, *next = nullptr; p; p = next) {
    next = p->next;
    ctx.symbols.release(p);
  }
  ctx.fn = {};
  ctx.stmts.reset();
  ctx.exprs.reset();
  ctx.types.reset();
}

}  // namespace cp05
