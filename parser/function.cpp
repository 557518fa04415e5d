// Function definitions: the parameters entered as locals at their argument offsets, the body
// parsed by `compound`, its goto labels checked, the frame laid out, and the function group
// written. Nothing is written once the unit has an error.
//
// The frame: automatic locals lie below the frame base in declaration order; the locals of
// sibling blocks share the same bytes (they are never live at once), a nested block's locals
// lie below those of the blocks around it, and a local that is never used takes no space.
// With -pb the _Bool locals of a block share bytes, eight to a byte from bit 0.
//
// Two one-byte register slots (bits 0x1 and 0x2) hold `register` locals and parameters of a
// byte type (char, unsigned char, a pointer into tiny space). A register parameter takes one
// first, unless more of the more-used locals of the inner blocks than there are slots left
// would want one, and is copied into it by a statement at the body's start. Each block then
// gives its used register locals the slots that the blocks around it left free, in
// declaration order; a block's slots are free again after it. A register local that gets none is
// an automatic one. The slots never taken are written with the function.
//
// An inline function is not written: its tokens are kept for the calls (inline.cpp).
//
// The statement, expression and type pools are handed back when the function is done; the
// types and expression nodes made before it are kept for good.
#include <algorithm>
#include <bit>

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

TypeNode* receivedtype(CpContext& ctx, const Symbol* fn, TypeNode* declared) {
  if (!declared || !fn || !fn->type || fn->type->prototype) return declared;
  return unprototypedtype(ctx, declared);
}

TypeNode* booltype(CpContext& ctx) {
  TypeNode* t = ctx.types.make(kTyBool, nullptr);
  t->width = 1;
  return t;
}

namespace {

constexpr std::uint16_t kBothSlotsFree = 3, kAnyByteSlot = 0xFFFF;

std::string_view text(const Name* n) { return n ? std::string_view(n->text) : std::string_view(); }

// Whether a prototype's parameter list ends with its `void` entry (it takes no variable
// arguments).
bool hasvoidend(const TypeNode* type) {
  for (const Symbol* p = type->params; p; p = p->link)
    if (p->type && p->type->code == kTyVoid && !p->name) return true;
  return false;
}

// Enters the parameters of function `fn` as locals at their argument offsets; returns the
// argument size. A `register` parameter of a written function stays one until the slots are
// given out; the prototype's list keeps plain parameters. A parameter that arrives wider than
// it is declared (a char of an old-style definition comes as an int) is the low end of what
// arrives (the target is big-endian), which converts it; it takes no register slot. A `_Bool`
// one cannot be read so (2 and 256 are true): the int that arrives is a hidden parameter, and
// the name a local of the body that `convertparams` sets from it at the entry.
std::int32_t enterparams(CpContext& ctx, const Symbol* fn, TypeNode* type, bool inlinefn,
                         std::vector<std::pair<Symbol*, Symbol*>>& converted) {
  std::int32_t offset = 0;
  for (Symbol* p = type->params; p; p = p->link) {
    if (p->type && p->type->code == kTyVoid && !p->name) break;
    if (!p->type) p->type = &ctx.builtin.sint;
    std::int32_t size = typesize(ctx, p->type, true);
    std::int32_t arrives = typesize(ctx, receivedtype(ctx, fn, p->type), true);
    bool reg = p->kind == kKRegParam && !inlinefn && arrives == size;
    if (p->kind == kKRegParam) p->kind = kKParam;
    if (!p->name) {
      diagmsg(ctx, CpMsg::missingargname);
      offset += arrives;
      continue;
    }
    if (p->type->code == kTyBool && arrives > size && !inlinefn) {
      Symbol* arrived = newsym(ctx, &ctx.idents, intern(ctx, ".arg_" + std::string(p->name->text) + "."), kKParam,
                               receivedtype(ctx, fn, p->type));
      arrived->space = p->space;
      arrived->value = offset;
      arrived->flags |= kFDefined | kFUsed;
      if (offset == 0) arrived->flags |= kFLast;
      Symbol* local = newsym(ctx, &ctx.idents, p->name, kKAuto, booltype(ctx));
      local->space = mergespace(ctx, 0, kKAuto, kTyBool);
      local->line = p->line;
      local->column = p->column;
      local->flags |= kFDefined;
      converted.emplace_back(local, arrived);
      offset += arrives;
      continue;
    }
    Symbol* local =
        newsym(ctx, &ctx.idents, p->name, reg ? kKRegParam : kKParam, p->type->code == kTyBool ? booltype(ctx) : p->type);
    local->space = p->space;
    local->line = p->line;
    local->column = p->column;
    std::uint16_t stack = ctx.dataspaces[2] & kSMemory;
    if ((p->space & kSMemory) && (p->space & kSMemory) != stack) diagmsg(ctx, CpMsg::invalidargspace, text(p->name));
    local->value = offset + (arrives > size ? arrives - size : 0);
    local->flags |= kFDefined;
    if (offset == 0) local->flags |= kFLast;
    offset += arrives;
  }
  return offset;
}

// Moves each `_Bool` parameter of an old-style definition that `enterparams` made a local to
// the body's block and, where the body names it, sets it from the int that arrived (`name =
// arrived != 0`) before the body's first statement.
void convertparams(CpContext& ctx, const std::vector<std::pair<Symbol*, Symbol*>>& converted, Symbol*& params,
                   StmtNode* body, long braceline) {
  for (auto it = converted.rbegin(); it != converted.rend(); ++it) {
    auto [local, arrived] = *it;
    for (Symbol** at = &params; *at; at = &(*at)->next)
      if (*at == local) {
        *at = local->next;
        break;
      }
    // The block lists its names newest first: the parameters come last.
    Symbol** tail = &body->locals;
    while (*tail) tail = &(*tail)->next;
    *tail = local;
    local->next = nullptr;
    // A parameter the body never names is given no place in the frame: nothing is set (the
    // store went to the frame's first byte, another parameter's).
    if (!(local->flags & kFUsed)) continue;
    ExprNode* test =
        binaryop(ctx, newnode(ctx, kNe, &ctx.builtin.sint, leafof(ctx, arrived), intconst(ctx, 0, &ctx.builtin.sint)));
    StmtNode* set = assignment(ctx, leafof(ctx, local), test);
    set->line = set->endline = braceline;
    set->col = set->endcol = 0;
    set->succ = body->body;
    body->body = set;
  }
}

// Whether a body may change anything but its own locals: a store to anything else, a call,
// an #asm block.
bool writeselsewhere(const ExprNode* e);
bool writeselsewhere(const StmtNode* s) {
  if (!s) return false;
  if (s->kind == kStAsm) return true;
  if (writeselsewhere(s->expr) || writeselsewhere(s->init) || writeselsewhere(s->step)) return true;
  switch (s->kind) {
    case kStBlock:
      for (const StmtNode* t = s->body; t; t = t->succ)
        if (writeselsewhere(t)) return true;
      return false;
    case kStIf:
      if (writeselsewhere(s->other)) return true;
      [[fallthrough]];
    case kStTestless:
    case kStDo:
    case kStFor:
    case kStSwitch:
    case kStWhile: return writeselsewhere(s->body);
    default: return false;
  }
}
bool writeselsewhere(const ExprNode* e) {
  if (!e) return false;
  if (e->op == kOpCall || e->op == kOpWrapper) return true;
  bool store = e->op == kAssign || (e->op >= kAddAssign && e->op <= kOrAssign) || e->op == kInc || e->op == kDec;
  if (store) {
    const ExprNode* t = e->left;
    const Symbol* s = isleaf(t) && (t->leaf & kLSymbol) ? t->symbol : nullptr;
    bool local = s && (s->kind == kKAuto || s->kind == kKRegister || s->kind == kKParam || s->kind == kKRegParam);
    if (!local) return true;
  }
  return writeselsewhere(e->left) || writeselsewhere(e->middle) || writeselsewhere(e->right);
}

// ---- register slots ------------------------------------------------------------------------

// Takes the lowest slot of `mask` out of the free and the unused slots.
std::uint16_t takeslot(CpContext& ctx, std::uint16_t mask) {
  std::uint16_t slot = static_cast<std::uint16_t>(mask & -mask);
  ctx.fn.freeslots &= static_cast<std::uint16_t>(~slot);
  ctx.fn.unusedslots &= static_cast<std::uint16_t>(~slot);
  return slot;
}

// The slots of `mask` that a value of type `t` may live in: only byte values fit one (an
// enumeration by its integer type).
std::uint16_t slotsfor(CpContext& ctx, TypeNode* t, std::uint16_t mask) {
  t = plain(t);
  bool byte = t->code == kTyChar || t->code == kTyUChar || (t->code == kTyPointer && (t->space & kSMemory) == kSTiny);
  return byte ? static_cast<std::uint16_t>(mask & ctx.fn.byteslots) : 0;
}

// A local that may hold its value in a register: a used scalar, not volatile, whose address
// is not taken explicitly.
bool wantsslot(const Symbol* l) {
  if (!l->type || !l->uses || (l->space & kSVolatile) || (l->flags & (kFExpanding | kFAddrExplicit))) return false;
  if (l->kind != kKAuto && l->kind != kKRegister) return false;
  std::uint8_t code = plain(l->type)->code;
  return code != kTyStruct && code != kTyUnion && code != kTyArray && code != kTyBool;
}

// Whether a slot of `slots` is left for the parameter `p` once every local of the inner blocks
// that is used more than `p` had one (the body's own block holds the parameters).
bool slotfree(CpContext& ctx, const Symbol* p, std::uint16_t slots, const StmtNode* body) {
  if (ctx.opt.ns) return slots != 0;
  int left = std::popcount(slots);
  for (const StmtNode* b : ctx.fn.blocks)
    if (b != body)
      for (const Symbol* l = b->locals; l; l = l->next)
        if (wantsslot(l) && l->uses > p->uses && !(l->flags & kFFramed)) --left;
  return left > 0;
}

// A used register parameter takes a slot and is copied into it at the body's start (after the
// copy of the first parameter, which arrives in registers); any other is a plain parameter.
void slotparam(CpContext& ctx, StmtNode* body, Symbol* p) {
  std::uint16_t slots = slotsfor(ctx, p->type, ctx.fn.freeslots);
  if (!(p->flags & kFUsed) || !slots || !slotfree(ctx, p, slots, body)) {
    p->kind = kKParam;
    return;
  }
  p->space = takeslot(ctx, slots);
  StmtNode* copy = ctx.stmts.make();
  copy->kind = kStRegCopy;
  copy->line = copy->endline = body->line;
  copy->col = copy->endcol = body->col;
  copy->file = body->file;
  copy->expr = newnode(ctx, 0, plain(p->type));
  copy->expr->leaf = kLMemory | kLSymbol;
  copy->expr->symbol = p;
  StmtNode** at = &body->body;
  if (*at && (*at)->kind == kStRegCopy && ((*at)->expr->symbol->flags & kFLast)) at = &(*at)->succ;
  copy->succ = *at;
  *at = copy;
}

// The slots of a function start free; its register parameters take theirs first, the first
// parameter before the others.
void initslots(CpContext& ctx, StmtNode* body, Symbol* params) {
  ctx.fn.freeslots = ctx.fn.unusedslots = kBothSlotsFree;
  ctx.fn.byteslots = kAnyByteSlot;
  std::vector<Symbol*> order;
  for (Symbol* p = params; p; p = p->next) order.push_back(p);
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->kind == kKRegParam) slotparam(ctx, body, *it);
}

// A used register local of a byte type takes the lowest free slot; any other is automatic.
void assignslot(CpContext& ctx, Symbol* l) {
  std::uint16_t slots = slotsfor(ctx, l->type, ctx.fn.freeslots);
  if (!(l->flags & kFUsed) || !slots) {
    l->kind = kKAuto;
    return;
  }
  l->space = takeslot(ctx, slots);
  l->value = 0;
  l->flags |= kFFramed;
}

// ---- the frame -----------------------------------------------------------------------------

// The automatic locals of a block in declaration order, below `base`; nested blocks below them.
void layout(CpContext& ctx, StmtNode* s, std::int32_t base, std::int32_t& low);

void layoutblock(CpContext& ctx, StmtNode* block, std::int32_t base, std::int32_t& low) {
  std::vector<Symbol*> order;
  for (Symbol* l = block->locals; l; l = l->next) order.push_back(l);
  // The register locals take their slots first, in declaration order.
  std::uint16_t outerslots = ctx.fn.freeslots;
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->kind == kKRegister) assignslot(ctx, *it);
  std::int32_t at = base;
  // With -pb the _Bool locals of a block share bytes, eight to a byte, bit 0 first.
  Symbol* group = nullptr;
  int groupbits = 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Symbol* l = *it;
    if (l->kind != kKAuto) {
      l->flags |= kFFramed;
      continue;
    }
    if (!(l->flags & kFUsed)) continue;
    l->flags |= kFFramed;
    if (ctx.opt.pb && l->type->code == kTyBool) {
      if (group && groupbits < 8) {
        l->value = group->value;
        l->type->bitoffset = static_cast<std::uint8_t>(groupbits++);
        continue;
      }
      group = l;
      groupbits = 1;
      l->type->bitoffset = 0;
    }
    at -= typesize(ctx, l->type, true);
    l->value = at;
  }

  low = std::min(low, at);
  for (StmtNode* t = block->body; t; t = t->succ) layout(ctx, t, at, low);
  ctx.fn.freeslots = outerslots;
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

// A frame lies in page zero, with its locals below its name and its arguments above: one that
// takes more than the page's 256 bytes can never be placed, and its offsets would not fit
// the instructions that reach them.
constexpr std::int64_t kMaxFrame = 256;

void checkframe(CpContext& ctx, const Symbol* fn, long declline, std::int64_t bytes) {
  if (bytes <= kMaxFrame) return;
  std::uint32_t column = fn->line == declline ? fn->column : 0;
  diagat(ctx, declline, column, CpMsg::frametoolarge, std::string(text(fn->name)) + " (" + std::to_string(bytes) + " bytes)");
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

void checkresult(CpContext& ctx, TypeNode* result, std::string_view name, long line, std::uint32_t column) {
  if (!result || !isrecordtype(result) || !plain(result)->complete) return;
  std::int64_t bytes = typesize(ctx, result, true);
  if (bytes > kMaxFrame) diagat(ctx, line, column, CpMsg::resulttoolarge, std::string(name) + " (" + std::to_string(bytes) + " bytes)");
}

void funcdef(CpContext& ctx, Symbol* fn, TypeNode* type, long declline) {
  ctx.types.keep();
  ctx.exprs.keep();
  forgetvalues(ctx);
  if (fn->flags & kFEmitted) diagmsg(ctx, CpMsg::redeclaredfunction, text(fn->name));
  BlockMarks marks = openblock(ctx);
  std::vector<std::pair<Symbol*, Symbol*>> converted;
  std::int32_t argsize = enterparams(ctx, fn, type, fn->space & kSInline, converted);
  if (type->prototype && (fn->space & kSNoStack) && !hasvoidend(type)) diagmsg(ctx, CpMsg::varargsnostackfn);
  ctx.fn = {};
  ctx.fn.function = fn;
  ctx.fn.filescope = ctx.blockmark;
  ctx.fn.rettype = type->sub;
  if (type->sub && isrecordtype(type->sub) && !plain(type->sub)->complete) diagmsg(ctx, CpMsg::incompletereturn);
  checkresult(ctx, type->sub, text(fn->name), declline, fn->line == declline ? fn->column : 0);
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
  if (body && !converted.empty()) convertparams(ctx, converted, params, body, braceline);
  hoist(ctx, params);
  if (recorded) {
    for (const Symbol* p = type->params; p && p->type && !(p->type->code == kTyVoid && !p->name); p = p->link) {
      const Symbol* local = p->name ? lookup(ctx, p->name, params) : nullptr;
      CpContext::InlineParam use;
      if (local) {
        use.used = local->flags & kFUsed;
        use.assigned = local->flags & kFBusy;
        use.addressed = local->flags & kFAddrExplicit;
        use.uses = local->uses;
      }
      recorded->params.push_back(use);
    }
    recorded->writes = writeselsewhere(body);
  }
  for (Symbol* l = ctx.fn.labels; l; l = l->next)
    if (!(l->flags & kFDefined)) diagat(ctx, l->line, l->column, CpMsg::undefinedlabel, text(l->name));
  fn->flags |= kFDefined | kFEmitted | kFUsed;
  if (recorded && !ctx.errors) {
    // Calls bind their arguments by the prototype's parameters.
    if (!type->prototype) diagmsg(ctx, CpMsg::inlinenoprototype, text(fn->name));
    else if (!hasvoidend(type)) diagmsg(ctx, CpMsg::inlinebadprototype, text(fn->name));
  }
  if (recorded) {
    // Nothing is written: the calls expand the body. After an error no body is usable.
    if (ctx.errors) ctx.inlines.erase(fn);
    else fn->value = 1;
  }
  if (ctx.errors == 0 && !recorded) usedbeforeset(ctx, body);
  if (ctx.errors == 0 && !recorded) {
    analyselocals(ctx, body, params);
    initslots(ctx, body, params);
    transformtree(ctx, body);
    checkselfaddresses(ctx, fn, body);
    std::int32_t low = 0;
    layout(ctx, body, 0, low);
    checkframe(ctx, fn, declline, std::int64_t{argsize} - low);
    putspaces(ctx);
    putblockexterns(ctx);
    FunctionRecord record;
    record.function = fn;
    record.body = body;
    record.params = params;
    record.declline = declline;
    record.braceline = braceline;
    record.frame = low;
    record.freeslots = static_cast<std::uint8_t>(ctx.fn.unusedslots);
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
