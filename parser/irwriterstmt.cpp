// The function side of the intermediate-file writer: type descriptors, expression trees,
// statements flattened into labels and jumps, conditional jumps, switch dispatch with its jump
// tables, and the function group around a body. Every function takes trees that the earlier
// stages built and finished (folded, narrowed, frame laid out); nothing here changes the
// program, it only chooses records.
//
// Labels come from `newlabel`: a loop or branch asks for the few it needs while it is written,
// so the numbers grow in the order the records appear. Line words go through `lineword`,
// which keeps them clear of the loop mark.
#include <algorithm>

#include "parser/context.h"
#include "parser/function.h"
#include "support/handoff.h"

namespace cp05 {

namespace {

// ---- type descriptors ----------------------------------------------------------------------

struct TypeMap {
  std::uint8_t parser;
  ir::TypeCode code;
};
constexpr TypeMap kTypeMap[] = {
    {kTyBool, ir::kTBits8},
    {kTyChar, ir::kTChar},
    {kTyUChar, ir::kTUChar},
    {kTyBits8, ir::kTBits8},
    {kTyShort, ir::kTInt},
    {kTyUShort, ir::kTUInt},
    {kTyBits16, ir::kTBits16},
    {kTyInt, ir::kTInt},
    {kTyUInt, ir::kTUInt},
    {kTyBitsInt, ir::kTBits16},
    {kTyLong, ir::kTLong},
    {kTyULong, ir::kTULong},
    {kTyBits32, ir::kTBits32},
    {kTyFloat, ir::kTFloat},
    {kTyDouble, ir::kTDouble},
    {kTyStruct, ir::kTRecord},
    {kTyUnion, ir::kTRecord},
    {kTyVoid, ir::kTUChar},
    {kTyPointer, ir::kTPointer},
    {kTyArray, ir::kTInt},
    {kTyFunction, ir::kTInt},
};
static_assert(std::size(kTypeMap) == 21);

// ---- operators -----------------------------------------------------------------------------

struct OpMap {
  std::uint8_t op;
  ir::ExprCode code;
};
constexpr OpMap kOpMap[] = {
    {kComma, ir::kXComma},
    {kQuestion, ir::kXCond},
    {kInc, ir::kXPostInc},
    {kDec, ir::kXPostDec},
    {25, ir::kXArg},
    {26, ir::kXConvert},
    {34, ir::kXNegate},
    {35, ir::kXIndirect},
    {40, ir::kXTruth},
    {kNot, ir::kXNot},
    {kTilde, ir::kXComplement},
    {kSlash, ir::kXDiv},
    {kPercent, ir::kXMod},
    {kShl, ir::kXShl},
    {kShr, ir::kXShr},
    {kCaret, ir::kXXor},
    {kBar, ir::kXOr},
    {kLt, ir::kXLt},
    {kGe, ir::kXGe},
    {kGt, ir::kXGt},
    {kLe, ir::kXLe},
    {kEqEq, ir::kXEq},
    {kNe, ir::kXNe},
    {kAddAssign, ir::kXAddAssign},
    {kSubAssign, ir::kXSubAssign},
    {kMulAssign, ir::kXMulAssign},
    {kDivAssign, ir::kXDivAssign},
    {kModAssign, ir::kXModAssign},
    {kShlAssign, ir::kXShlAssign},
    {kShrAssign, ir::kXShrAssign},
    {kAndAssign, ir::kXAndAssign},
    {kXorAssign, ir::kXXorAssign},
    {kOrAssign, ir::kXOrAssign},
    {kAndAnd, ir::kXAndAnd},
    {kOrOr, ir::kXOrOr},
    {kAssign, ir::kXAssign},
    {kPlus, ir::kXAdd},
    {kMinus, ir::kXSub},
    {kStar, ir::kXMul},
    {kAmp, ir::kXAnd},
};
static_assert(std::size(kOpMap) == 40);

// The conditional jump of each comparison.
struct JumpMap {
  std::uint8_t op;
  ir::RecordCode code;
};
constexpr JumpMap kJumpMap[] = {
    {kLt, ir::kRJumpLt},
    {kGe, ir::kRJumpGe},
    {kGt, ir::kRJumpGt},
    {kLe, ir::kRJumpLe},
    {kEqEq, ir::kRJumpEq},
    {kNe, ir::kRJumpNe},
};

constexpr std::uint8_t kOpCall = 27, kOpConvert = 26, kOpNegate = 34, kOpIndirect = 35, kOpTruth = 40,
                       kOpArg = 25;

// Leaf class bytes and the places putretvalue assigns to.
constexpr std::uint8_t kLeafAuto = 32, kLeafParam = 160;

bool iscompare(std::uint8_t op) { return op >= kLt && op <= kNe; }
// Negating a comparison pairs '<' with '>=', '>' with '<=', '==' with '!='.
std::uint8_t negated(std::uint8_t op) { return static_cast<std::uint8_t>(((op - 1) ^ 1) + 1); }
bool isassignment(std::uint8_t op) { return op == kAssign || (op >= kAddAssign && op <= kOrAssign); }

bool isfloating(const TypeNode* t) { return t && (t->code == kTyFloat || t->code == kTyDouble); }

bool isconstleaf(const ExprNode* e) {
  return e->op == 0 && !(e->leaf & (kLMemory | kLSymbol | kLString));
}
bool isstringleaf(const ExprNode* e) { return e->op == 0 && e->constant && !isfloating(e->type); }

// A tree whose evaluation changes nothing: no assignment, step, call or inner statement.
bool noeffect(const ExprNode* e) {
  if (!e || e->op == 0) return true;
  if (isassignment(e->op) || e->op == kInc || e->op == kDec || e->op == kOpCall || e->op == kOpWrapper) return false;
  return noeffect(e->left) && noeffect(e->middle) && noeffect(e->right);
}

// The integer type a bitfield is read as.
const TypeNode* unittype(const CpContext& ctx, const TypeNode* t) {
  switch (t->code) {
    case kTyBits8: return &ctx.builtin.uchar;
    case kTyBits16: return &ctx.builtin.ushort;
    case kTyBitsInt: return &ctx.builtin.uint;
    case kTyBits32: return &ctx.builtin.ulong;
  }
  return t;
}

bool islocal(const Symbol* s) {
  return s->kind == kKAuto || s->kind == kKParam || s->kind == kKRegParam || s->kind == kKRegister;
}

// A local merged into another by slot sharing is written as that one.
const Symbol* representative(const Symbol* s) {
  for (int i = 0; s->kind == kKMerged && s->link && i < 64; ++i) s = s->link;
  return s;
}

}  // namespace

std::uint8_t registerclass(std::uint16_t space) {
  return static_cast<std::uint8_t>((space & 0x38) ? ((space >> 1) | 0x80) : space * 4);
}

std::uint16_t lineword(CpContext& ctx, long line) {
  if (line > ir::kMaxLine) {
    diagmsg(ctx, CpMsg::linetoolarge);
    line = ir::kMaxLine;
  }
  return static_cast<std::uint16_t>(line < 0 ? 0 : line);
}

ir::TypeDesc typedesc(CpContext& ctx, const TypeNode* t, std::uint16_t space) {
  while (t->code == kTyEnum && t->sub) t = t->sub;
  ir::TypeDesc d;
  const TypeMap* row = nullptr;
  for (const auto& r : kTypeMap)
    if (r.parser == t->code) row = &r;
  if (!row) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%x", t->code);
    diagmsg(ctx, CpMsg::badtypecode, buf);
    row = &kTypeMap[0];
  }
  d.code = row->code;
  d.hasspace = space != 0;
  d.space = space;
  if (t->code == kTyPointer) d.pointerspace = t->space;
  if (d.code == ir::kTBits8 || d.code == ir::kTBits16 || d.code == ir::kTBits32)
    d.bitoffset = t->bitoffset, d.width = t->width;
  if (d.code == ir::kTRecord) d.size = t->size;
  return d;
}

void puttype(CpContext& ctx, const TypeNode* t, std::uint16_t space) { ctx.ir.type(typedesc(ctx, t, space)); }

// ---- leaves --------------------------------------------------------------------------------

namespace {

// The pool label of a constant, made on its first use: a string takes one label, a floating
// constant four in a row, one for each of its forms.
std::uint16_t poollabel(CpContext& ctx, PoolConstant* c, bool floating) {
  if (!c->label) {
    c->label = static_cast<std::uint16_t>(newlabel(ctx));
    if (floating)
      for (int i = 0; i < 3; ++i) newlabel(ctx);
  }
  return c->label;
}

void putleaf(CpContext& ctx, const ExprNode* e) {
  ir::SymbolName name;
  std::int32_t value = e->value;
  std::uint8_t cls = 0;
  std::uint8_t memory = (e->leaf & kLMemory) ? 1 : 0;
  std::uint16_t space = 0;
  const Symbol* s = (e->leaf & kLSymbol) ? e->symbol : nullptr;
  if (s) {
    s = representative(s);
    space = s->space;
    if (islocal(s)) {
      value += s->value;
      if (s->kind == kKAuto) cls = kLeafAuto;
      else if (s->kind == kKParam || s->kind == kKRegParam) cls = kLeafParam;
      else {
        cls = registerclass(s->space);
        space = 0;
        memory = 0;
      }
    } else {
      name = irsymname(ctx, s);
    }
  } else if (e->constant) {
    bool floating = isfloating(e->type);
    space = mergespace(ctx, ctx.opt.sa ? 0 : kSConst, kKPlain, e->type->code);
    name.label = poollabel(ctx, e->constant, floating);
    if (floating) {
      // The 4-byte form is the one a leaf reads.
      name.label = static_cast<std::uint16_t>(name.label + 4);
      e->constant->formsneeded |= 4;
      value = 0;
      memory = 1;
    }
  } else if (memory && value >= 0 && value <= 255) {
    space = kSTiny;
  }
  ctx.ir.byte(ir::kXLeaf);
  puttype(ctx, e->type, space);
  ctx.ir.name(name);
  ctx.ir.longword(value);
  ctx.ir.byte(cls);
  ctx.ir.byte(memory);
}

// ---- calls ---------------------------------------------------------------------------------

// _asm("text", args...): the designator, the text, then the further arguments.
void putasmcall(CpContext& ctx, const ExprNode* call, bool unused) {
  const ExprNode* args = call->right;
  const ExprNode* first = args && args->op == kOpArg ? args->left : args;
  const ExprNode* rest = args && args->op == kOpArg ? args->right : nullptr;
  while (first && first->op == kOpConvert) first = first->left;
  // The body has been read to its end: the messages go to the call's own place.
  auto report = [&](CpMsg m) {
    if (call->line) diagat(ctx, call->line, call->column, m);
    else diagmsg(ctx, m);
  };
  if (!first || !isstringleaf(first)) {
    report(first ? CpMsg::badasmarg : CpMsg::missingasmarg);
    return;
  }
  std::string text = first->constant->data;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    if (std::string_view mark = handoff::markof(std::string_view(text).substr(at, end - at)); !mark.empty()) {
      if (call->line) diagat(ctx, call->line, call->column, CpMsg::reservedlabel, mark);
      else diagmsg(ctx, CpMsg::reservedlabel, mark);
    }
    at = end + 1;
  }
  if (text.size() > ir::kMaxNameText) {
    report(CpMsg::asmtoolong);
    text.resize(ir::kMaxNameText);
  }
  call->left->symbol->flags &= ~kFUsed;
  ctx.ir.byte(rest ? ir::kXAsmArgs : ir::kXAsm);
  puttype(ctx, call->type, 0);
  putexpr(ctx, call->left, false);
  ctx.ir.byte(static_cast<std::uint8_t>(text.size() + 1));
  ctx.ir.bytes += text;
  ctx.ir.byte(0);
  if (rest) putexpr(ctx, rest, unused);
}

// The callee is read through the designator: a function name becomes its memory operand, any
// other designator an indirection of its value.
void putcall(CpContext& ctx, const ExprNode* call) {
  const ExprNode* f = call->left;
  ctx.ir.byte(call->right ? ir::kXCall : ir::kXCall0);
  puttype(ctx, call->type, 0);
  if (f->op == 0 && !(f->leaf & kLMemory)) {
    ExprNode callee = *f;
    callee.leaf |= kLMemory;
    putleaf(ctx, &callee);
  } else {
    ctx.ir.byte(ir::kXIndirect);
    puttype(ctx, f->type, 0);
    putexpr(ctx, f, false);
  }
  if (call->right) putexpr(ctx, call->right, false);
}

// The bits of a value an integer type keeps (0 for any other type): a cast to fewer bits than
// the place's cuts the value, and x = (unsigned char)~x is no complement in place.
int keptbits(const TypeNode* t) {
  while (t && t->code == kTyEnum && t->sub) t = t->sub;
  if (!t || t->code > kTyBits32) return 0;
  if (t->code == kTyBool) return 1;
  if (t->code & 0x02) return t->width;  // a bit-field
  return (t->code >> 4) == 1 ? 8 : (t->code >> 4) == 4 ? 32 : 16;
}

// x = -x and x = ~x (for a bit also x = !x, x = x ^ 1 and x = x == 0) change x in place.
std::uint8_t inplace(const ExprNode* assign) {
  const ExprNode* target = assign->left;
  const ExprNode* r = assign->right;
  bool onebit = target->type->code == kTyBool || target->type->width == 1;
  if (target->type->code == kTyBool && r->op == kNe && r->right && isconstleaf(r->right) && r->right->value == 0)
    r = r->left;
  while (r->op == kOpConvert && r->left && r->left->type && r->left->type->code != kTyVoid) {
    if (r->type->code == kTyPointer || r->left->type->code == kTyPointer) break;
    bool keeps = r->type->code == target->type->code || (keptbits(target->type) > 0 && keptbits(r->type) >= keptbits(target->type));
    if (!keeps) break;
    r = r->left;
  }
  // An operation narrowed to fewer bits than the place's ((unsigned char)~u made a byte's ~).
  if (keptbits(target->type) > keptbits(r->type) && keptbits(r->type) > 0) return 0;
  auto same = [&](const ExprNode* e) {
    while (e && e->op == kOpConvert) e = e->left;
    // A bit-field read narrowed to fewer bits (f & 1023) is not the field itself.
    bool samefield = !e || !e->type || (e->type->width == target->type->width && e->type->bitoffset == target->type->bitoffset);
    return e && e->op == 0 && target->op == 0 && e->symbol == target->symbol && e->value == target->value &&
           e->leaf == target->leaf && e->constant == target->constant && samefield;
  };
  if (r->op == kOpNegate && same(r->left)) return ir::kXNegateSelf;
  // A _Bool's ~ is always true (both ~0 and ~1 are non-zero): no toggle.
  if (r->op == kTilde && same(r->left) && target->type->code != kTyBool) return ir::kXComplementSelf;
  if (onebit && (r->op == kEqEq || r->op == kCaret) && same(r->left) && r->right && isconstleaf(r->right) &&
      r->right->value == (r->op == kEqEq ? 0 : 1))
    return ir::kXComplementSelf;
  return 0;
}

}  // namespace

void putexpr(CpContext& ctx, const ExprNode* e, bool unused) {
  // No tree deeper than the code generator reads is written (the parser bounds the levels of
  // what it reads; this bounds what the passes after it made): one message, and the unit fails.
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    ~Level() { --depth; }
  } level(ctx.irdepth);
  if (ctx.irdepth > ir::kMaxTreeDepth - 8) {
    if (!ctx.irtoodeep) diagmsg(ctx, CpMsg::expressiontoocomplex);
    ctx.irtoodeep = true;
    return;
  }
  std::uint8_t op = e->op;
  if (unused && (iscompare(op) || ((op == kAndAnd || op == kOrOr) && noeffect(e->right)))) op = kComma;
  if (op == 0) return putleaf(ctx, e);
  if (op == kOpCall) {
    const ExprNode* f = e->left;
    if (f->op == 0 && (f->leaf & kLSymbol) && f->symbol && f->symbol->name && f->symbol->name->text == "_asm")
      return putasmcall(ctx, e, unused);
    return putcall(ctx, e);
  }
  if (op == kAssign && e->left->op == 0) {
    if (std::uint8_t code = inplace(e)) {
      ctx.ir.byte(code);
      puttype(ctx, e->type, 0);
      putexpr(ctx, e->left, false);
      return;
    }
  }
  if (op == kOpConvert && e->type->code == kTyVoid) return putexpr(ctx, e->left, unused);
  const OpMap* row = nullptr;
  for (const auto& r : kOpMap)
    if (r.op == op) row = &r;
  if (!row) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%o", op);
    diagmsg(ctx, CpMsg::unknownop, buf);
    return;
  }
  std::uint16_t space = 0;
  if (op == kOpIndirect && e->left->type && e->left->type->code == kTyPointer) space = e->left->type->space;
  ctx.ir.byte(row->code);
  puttype(ctx, e->type, space);
  if (op == kOpArg) {
    putexpr(ctx, e->left, false);
    putexpr(ctx, e->right, false);
    return;
  }
  // The target of a store and the address of a read are needed whether or not the value is:
  // a comparison in the index of a[i == k] = v is computed, not dropped as a discarded value.
  bool needsleft = op == kQuestion || op == kAndAnd || op == kOrOr || isassignment(op) || op == kInc || op == kDec ||
                   op == kOpIndirect;
  bool leftunused = op == kComma ? true : needsleft ? false : unused;
  putexpr(ctx, e->left, leftunused);
  if (op == kQuestion) putexpr(ctx, e->middle, unused);
  if (row->code & ir::kXHasRight) {
    bool rightneeded = isassignment(op) || op == kInc || op == kDec;
    putexpr(ctx, e->right, rightneeded ? false : unused);
  }
}

// An expression statement; a statement wrapper writes its statements first.
void putexprstmt(CpContext& ctx, const ExprNode* e) {
  while (e && e->op == kOpWrapper) {
    putstmt(ctx, e->stmt, 0, 0);
    e = e->right;
  }
  if (!e) return;
  ctx.ir.byte(ir::kRStatement);
  putexpr(ctx, e, true);
}

// The register places of a function's result and of a switch value (leaf storage kinds).
constexpr std::uint8_t kResultClass = 1, kSwitchClass = 2;

void putretvalue(CpContext& ctx, const ExprNode* e, std::uint8_t cls) {
  while (e && e->op == kOpWrapper) {
    putstmt(ctx, e->stmt, 0, 0);
    e = e->right;
  }
  const TypeNode* t = unittype(ctx, e->type);
  // The result is the function's type whatever narrower type its value was worked out in
  // (return a & 0xFF of an int function, made in a byte): the assignment widens it, where a
  // byte's store would leave the high byte of the result registers as it was.
  const TypeNode* rt = ctx.fn.rettype;
  auto integer = [](const TypeNode* x) { return x && x->code >= kTyChar && x->code <= kTyBits32; };
  if (cls == kResultClass && integer(rt) && integer(e->type)) t = unittype(ctx, rt);
  ctx.ir.byte(ir::kRStatement);
  ctx.ir.byte(ir::kXAssign);
  puttype(ctx, t, 0);
  ctx.ir.byte(ir::kXLeaf);
  puttype(ctx, t, 0);
  ctx.ir.name({});
  ctx.ir.longword(0);
  ctx.ir.byte(cls);
  ctx.ir.byte(0);
  putexpr(ctx, e, false);
}

// ---- jumps ---------------------------------------------------------------------------------

void putlabel(CpContext& ctx, std::int32_t label, long line, bool loopmark) {
  ctx.ir.byte(ir::kRLabel);
  ctx.ir.word(static_cast<std::uint16_t>(label));
  ctx.ir.word(static_cast<std::uint16_t>(lineword(ctx, line) | (loopmark ? ir::kLoopMark : 0)));
}

void putjump(CpContext& ctx, std::int32_t jumpto, std::int32_t place, long line) {
  if (jumpto) {
    ctx.ir.byte(ir::kRJump);
    ctx.ir.word(static_cast<std::uint16_t>(jumpto));
  }
  if (place) putlabel(ctx, place, line, false);
}

// sense false: jump when the condition holds; true: jump when it fails.
void putcondjump(CpContext& ctx, const ExprNode* e, std::int32_t label, bool sense) {
  while (e->op == kOpWrapper) {
    putstmt(ctx, e->stmt, 0, 0);
    e = e->right;
  }
  while (e->op == kComma) {
    putexprstmt(ctx, e->left);
    e = e->right;
  }
  if (e->op == kOpTruth) return putcondjump(ctx, e->left, label, sense);
  if (e->op == kNot) return putcondjump(ctx, e->left, label, !sense);
  if (e->op == kAndAnd || e->op == kOrOr) {
    // '&&' failing or '||' holding: either operand decides alone.
    bool eitherdecides = (e->op == kAndAnd) == sense;
    if (eitherdecides) {
      putcondjump(ctx, e->left, label, sense);
      putcondjump(ctx, e->right, label, sense);
    } else {
      std::int32_t over = newlabel(ctx);
      putcondjump(ctx, e->left, over, !sense);
      putcondjump(ctx, e->right, label, sense);
      putlabel(ctx, over, 0, false);
    }
    return;
  }
  if (isconstleaf(e) && !isfloating(e->type)) {
    if ((e->value != 0) != sense) putjump(ctx, label, 0, 0);
    return;
  }
  std::uint8_t op = e->op;
  const ExprNode* left = e;
  ExprNode zero;
  const ExprNode* right = &zero;
  if (iscompare(op)) {
    left = e->left;
    right = e->right;
  } else {
    // Any other value is tested against zero of its own type.
    op = kNe;
    zero.type = e->type;
  }
  if (sense) op = negated(op);
  for (const auto& j : kJumpMap)
    if (j.op == op) ctx.ir.byte(j.code);
  ctx.ir.word(static_cast<std::uint16_t>(label));
  putexpr(ctx, left, false);
  putexpr(ctx, right, false);
}

// ---- switch --------------------------------------------------------------------------------

namespace {

// Dense tables are built for byte selectors only, while more than this many cases remain, from
// runs at least this long whose values lie at most this far from the run's first value.
constexpr int kDenseRemaining = 10, kDenseRun = 10, kDenseSpan = 85;

struct Case {
  std::int32_t value;
  std::uint16_t label;
  bool written = false;
};

// The cases joining a run from `first`: each one while half its distance from the first value
// is not above the count already in the run, and the distance is at most the span.
int runlength(const std::vector<Case>& cases, std::size_t first) {
  int n = 1;
  for (std::size_t j = first + 1; j < cases.size(); ++j) {
    if (cases[j].written) continue;
    std::int64_t distance = std::int64_t{cases[j].value} - cases[first].value;
    if (distance > 2 * std::int64_t{n} || distance > kDenseSpan) break;
    ++n;
  }
  return n;
}

void putdense(CpContext& ctx, std::vector<Case>& cases, std::size_t first, int length, std::uint16_t deflabel) {
  std::vector<std::size_t> members;
  for (std::size_t j = first; j < cases.size() && static_cast<int>(members.size()) < length; ++j)
    if (!cases[j].written) members.push_back(j);
  std::int32_t lo = cases[first].value, hi = cases[members.back()].value;
  ctx.ir.byte(ir::kRDense);
  ctx.ir.word(static_cast<std::uint16_t>(hi - lo + 1));
  ctx.ir.longword(lo);
  std::size_t k = 0;
  for (std::int64_t v = lo; v <= hi; ++v) {
    std::uint16_t label = deflabel;
    if (k < members.size() && cases[members[k]].value == v) label = cases[members[k++]].label;
    ctx.ir.word(label);
  }
  for (std::size_t j : members) cases[j].written = true;
}

}  // namespace

bool putswitch(CpContext& ctx, std::int32_t dispatch, std::int32_t exit, const Symbol* caselist, int size) {
  std::vector<Case> cases;
  std::uint16_t deflabel = static_cast<std::uint16_t>(exit);
  bool hasdefault = false;
  for (const Symbol* c = caselist; c; c = c->next) {
    std::uint16_t label = c->stmt ? c->stmt->label : 0;
    if (c->kind == kKDefault) {
      hasdefault = true;
      deflabel = label;
    } else {
      cases.push_back({c->value, label});
    }
  }
  ctx.ir.byte(ir::kRSwitchHead);
  ctx.ir.byte(0);
  ctx.ir.word(static_cast<std::uint16_t>(dispatch));
  ctx.ir.word(deflabel);
  ctx.ir.word(static_cast<std::uint16_t>(cases.size()));
  ctx.ir.word(static_cast<std::uint16_t>(size));
  int remaining = static_cast<int>(cases.size());
  while (size == 1 && remaining > kDenseRemaining) {
    std::size_t best = 0;
    int bestlength = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].written) continue;
      int n = runlength(cases, i);
      if (n > bestlength) best = i, bestlength = n;
    }
    if (bestlength < kDenseRun) break;
    putdense(ctx, cases, best, bestlength, deflabel);
    remaining -= bestlength;
  }
  ctx.ir.byte(ir::kRCases);
  ctx.ir.word(static_cast<std::uint16_t>(remaining));
  for (const Case& c : cases) {
    if (c.written) continue;
    ctx.ir.longword(c.value);
    ctx.ir.word(c.label);
  }
  ctx.ir.byte(ir::kRSwitchEnd);
  return !hasdefault;
}

// ---- statements ----------------------------------------------------------------------------

void putlinerange(CpContext& ctx, const StmtNode* s, RangeMode mode) {
  if (!ctx.opt.l) return;
  struct Span {
    long line1;
    std::uint32_t col1;
    long line2;
    std::uint32_t col2;
  } span{};
  switch (mode) {
    case RangeMode::whole: span = {s->line, s->col, s->endline, s->endcol}; break;
    case RangeMode::docondition: span = {s->line2, s->col2, s->endline, s->endcol}; break;
    case RangeMode::forinit: span = {s->line, s->col, s->line2, s->col2}; break;
    case RangeMode::forstep: span = {s->line3, s->col3 + 1, s->endline, s->endcol}; break;
    case RangeMode::forcondition: span = {s->line2, s->col2 + 1, s->line3, s->col3}; break;
  }
  ctx.ir.byte(ir::kRRange);
  ctx.ir.word(lineword(ctx, span.line1));
  ctx.ir.word(static_cast<std::uint16_t>(span.col1));
  ctx.ir.word(lineword(ctx, span.line2));
  ctx.ir.word(static_cast<std::uint16_t>(span.col2));
}

namespace {


bool needsexit(const StmtNode* s) { return s->sflags & kSNeedsExit; }
bool constantcondition(const ExprNode* e) { return e && isconstleaf(e) && !isfloating(e->type); }
void putfile(CpContext& ctx, const StmtNode* s) {
  if (s->file) putfilename(ctx, *s->file);
}
void putline20(CpContext& ctx, long line) {
  ctx.ir.byte(ir::kRLine);
  ctx.ir.word(lineword(ctx, line));
}
long lineof(const StmtNode* s) { return s ? s->line : 0; }

void putwhile(CpContext& ctx, const StmtNode* s) {
  std::int32_t top = newlabel(ctx), exit = newlabel(ctx);
  if (constantcondition(s->expr)) {
    putlabel(ctx, top, lineof(s->body), false);
    if (s->body) putstmt(ctx, s->body, top, exit);
    putjump(ctx, top, 0, 0);
  } else {
    std::int32_t test = newlabel(ctx);
    putjump(ctx, test, top, lineof(s->body));
    if (s->body) putstmt(ctx, s->body, test, exit);
    putlabel(ctx, test, s->line, true);
    putlinerange(ctx, s, RangeMode::whole);
    putfile(ctx, s);
    putcondjump(ctx, s->expr, top, false);
  }
  if (needsexit(s)) putlabel(ctx, exit, 0, false);
}

void putdo(CpContext& ctx, const StmtNode* s) {
  std::int32_t top = newlabel(ctx), next = newlabel(ctx);
  putlabel(ctx, top, lineof(s->body), false);
  if (constantcondition(s->expr)) {
    if (s->expr->value != 0) {
      if (s->body) putstmt(ctx, s->body, top, next);
      putjump(ctx, top, 0, 0);
      if (needsexit(s)) putlabel(ctx, next, 0, false);
    } else {
      if (s->body) putstmt(ctx, s->body, next, next);
      if (s->sflags & (kSNeedsExit | kSNeedsContinue)) putlabel(ctx, next, 0, false);
    }
    return;
  }
  std::int32_t exit = newlabel(ctx);
  if (s->body) putstmt(ctx, s->body, next, exit);
  putlabel(ctx, next, s->line, false);
  putlinerange(ctx, s, RangeMode::docondition);
  putfile(ctx, s);
  putcondjump(ctx, s->expr, top, false);
  if (needsexit(s)) putlabel(ctx, exit, 0, false);
}

void putfor(CpContext& ctx, const StmtNode* s) {
  if (s->init) {
    if (s->col < s->col2) putlinerange(ctx, s, RangeMode::forinit);
    putexprstmt(ctx, s->init);
  }
  std::int32_t top = newlabel(ctx), next = newlabel(ctx);
  // The step's place: its label (or line) and then its range when the condition is tested at
  // the end; its range first when the loop jumps back unconditionally.
  auto putstep = [&](std::int32_t label, bool rangefirst) {
    if (rangefirst && s->step) putlinerange(ctx, s, RangeMode::forstep);
    if (s->sflags & kSNeedsContinue) putlabel(ctx, label, s->line, false);
    else putline20(ctx, s->line);
    if (!rangefirst && s->step) putlinerange(ctx, s, RangeMode::forstep);
    if (s->step) putexprstmt(ctx, s->step);
  };
  if (s->expr && !constantcondition(s->expr)) {
    std::int32_t test = (s->expr->flags & kELoopTrue) ? 0 : newlabel(ctx);
    std::int32_t exit = newlabel(ctx);
    putjump(ctx, test, top, lineof(s->body));
    if (s->body) putstmt(ctx, s->body, next, exit);
    putfile(ctx, s);
    putstep(next, false);
    if (test) putlabel(ctx, test, s->line, true);
    putlinerange(ctx, s, RangeMode::forcondition);
    putcondjump(ctx, s->expr, top, false);
    if (needsexit(s)) putlabel(ctx, exit, 0, false);
    return;
  }
  if (s->expr && s->expr->value == 0) return;
  putlabel(ctx, top, lineof(s->body), false);
  std::int32_t step = s->step ? newlabel(ctx) : top;
  if (s->body) putstmt(ctx, s->body, step, next);
  if (s->step) putstep(step, true);
  putjump(ctx, top, 0, 0);
  if (needsexit(s)) putlabel(ctx, next, 0, false);
}

void putif(CpContext& ctx, const StmtNode* s, std::int32_t cont, std::int32_t brk) {
  putlinerange(ctx, s, RangeMode::whole);
  std::int32_t skip = newlabel(ctx);
  std::int32_t exit = needsexit(s) ? newlabel(ctx) : 0;
  if (exit) brk = exit;
  putcondjump(ctx, s->expr, skip, true);
  if (s->body) putstmt(ctx, s->body, cont, brk);
  if (s->other) {
    std::int32_t end = newlabel(ctx);
    putjump(ctx, end, skip, s->other->line);
    putstmt(ctx, s->other, cont, brk);
    skip = end;
  }
  putlabel(ctx, skip, 0, false);
  if (exit) putlabel(ctx, exit, 0, false);
}

void putswitchstmt(CpContext& ctx, const StmtNode* s, std::int32_t cont) {
  putlinerange(ctx, s, RangeMode::whole);
  putretvalue(ctx, s->expr, kSwitchClass);
  int size = typesize(ctx, unittype(ctx, s->expr->type), true);
  std::int32_t dispatch = newlabel(ctx);
  ctx.ir.byte(size <= 1 ? ir::kRSwitch1 : size == 2 ? ir::kRSwitch2 : ir::kRSwitch4);
  ctx.ir.word(static_cast<std::uint16_t>(dispatch));
  std::int32_t exit = newlabel(ctx);
  if (s->body) putstmt(ctx, s->body, cont, exit);
  bool nodefault = putswitch(ctx, dispatch, exit, s->cases, size <= 1 ? 1 : size == 2 ? 2 : 4);
  if (nodefault || needsexit(s)) {
    ctx.ir.byte(ir::kRCaseLabel);
    ctx.ir.word(static_cast<std::uint16_t>(exit));
    ctx.ir.word(0);
  }
}

// A register parameter keeps its slot in its own place in the frame, where it arrives: the
// code generator puts the slot's cell there (record 216), so nothing is copied at the entry
// and the value is where the debug tables say from the call on. The first parameter, when it
// arrives in registers, is stored in its place at the entry (record 217 puts its cell there):
// it is read once as the plain parameter and copied into its slot, which keeps that store.
// From here on it is the register local of that slot.
void putregcopy(CpContext& ctx, const StmtNode* s) {
  Symbol* p = s->expr->symbol;
  std::uint16_t slot = p->space;
  if ((p->flags & kFLast) && ctx.firstinregisters) {
    p->kind = kKParam;
    p->space = mergespace(ctx, 0, kKParam, p->type->code);
    putretvalue(ctx, s->expr, registerclass(slot));
  } else {
    ctx.ir.byte(ir::kRRegParam);
    ctx.ir.byte(registerclass(slot));
    ctx.ir.longword(p->value);
  }
  p->kind = kKRegister;
  p->value = 0;
  p->space = slot;
}

void putasmblock(CpContext& ctx, const StmtNode* s) {
  for (const StmtNode* t = s->body; t; t = t->succ) {
    putlinerange(ctx, t, RangeMode::whole);
    putline20(ctx, t->line);
    putasmrecords(ctx, t->text ? std::string_view(*t->text) : std::string_view());
  }
}

}  // namespace

void putstmt(CpContext& ctx, const StmtNode* s, std::int32_t cont, std::int32_t brk) {
  if (ctx.errors || !s) return;
  putfile(ctx, s);
  if (s->label) {
    ctx.ir.byte((s->sflags & kSCaseLabel) ? ir::kRCaseLabel : ir::kRLabel);
    ctx.ir.word(s->label);
    ctx.ir.word(lineword(ctx, s->line));
  } else if (s->kind != kStBlock) {
    putline20(ctx, s->line);
  }
  switch (s->kind) {
    case kStExpr:
      if (s->expr) {
        putlinerange(ctx, s, RangeMode::whole);
        putexprstmt(ctx, s->expr);
      }
      break;
    case kStTestless:
      if (s->expr) putexprstmt(ctx, s->expr);
      if (!s->body) break;
      if (needsexit(s)) {
        std::int32_t exit = newlabel(ctx);
        putstmt(ctx, s->body, cont, exit);
        putlabel(ctx, exit, 0, false);
      } else {
        putstmt(ctx, s->body, cont, brk);
      }
      break;
    case kStBlock:
      for (const StmtNode* t = s->body; t; t = t->succ)
        if (!(t->sflags & kSRemoved)) putstmt(ctx, t, cont, brk);
      break;
    case kStRegCopy: putregcopy(ctx, s); break;
    case kStAsm: putasmblock(ctx, s); break;
    case kStBreak:
    case kStContinue:
      putlinerange(ctx, s, RangeMode::whole);
      putjump(ctx, s->kind == kStBreak ? brk : cont, 0, 0);
      break;
    case kStGoto:
      putlinerange(ctx, s, RangeMode::whole);
      if (s->expr) putexprstmt(ctx, s->expr);
      if (s->target && s->target->stmt) putjump(ctx, s->target->stmt->label, 0, 0);
      break;
    case kStReturn:
      putlinerange(ctx, s, RangeMode::whole);
      if (s->expr) putretvalue(ctx, s->expr, kResultClass);
      ctx.ir.byte(ir::kRReturn);
      break;
    case kStIf: putif(ctx, s, cont, brk); break;
    case kStWhile: putwhile(ctx, s); break;
    case kStDo: putdo(ctx, s); break;
    case kStFor: putfor(ctx, s); break;
    case kStSwitch: putswitchstmt(ctx, s, cont); break;
  }
}

// ---- the function group --------------------------------------------------------------------

void putfunction(CpContext& ctx, const FunctionRecord& f) {
  Symbol* fn = f.function;
  // Every function's frame is a block of fixed place named after it.
  ctx.localblock = fn->name ? fn->name->text + ".L" : std::string(".L");
  ctx.localblocklabel = fn->kind == kKStatic ? static_cast<std::uint16_t>(fn->value) : 0;
  ctx.localblockspace = fn->space;
  const TypeNode* result = fn->type->sub;
  ctx.firstinregisters = !(result && (result->code == kTyStruct || result->code == kTyUnion || result == &ctx.builtin.dbl));
  if (ctx.opt.x && !ctx.opt.xd) putdbgfunction(ctx, f);
  if (f.body && f.body->file) putfilename(ctx, *f.body->file);
  putxref(ctx, fn, 0x800);
  ctx.ir.byte(ir::kRFunctionLines);
  ctx.ir.word(lineword(ctx, f.declline));
  ctx.ir.word(lineword(ctx, f.braceline));
  std::int32_t paramsize = 0;
  bool first = true;
  // The first parameter's local (else the parameter itself) says whether it took a register
  // slot.
  const Symbol* firstlocal = f.params;
  while (firstlocal && !(firstlocal->flags & kFLast)) firstlocal = firstlocal->next;
  for (const Symbol* p = fn->type->params; p; p = p->link) {
    if (!p->type || p->type->code == kTyVoid) break;
    TypeNode* arrives = receivedtype(ctx, fn, p->type);
    if (first) {
      const Symbol* holder = firstlocal ? firstlocal : p;
      std::uint16_t slot = holder->kind == kKRegParam ? holder->space : 0;
      ctx.ir.byte(ir::kRFirstParam);
      puttype(ctx, arrives, slot ? 0 : p->space);
      ctx.ir.byte(slot ? registerclass(slot) : 0);
      first = false;
    }
    paramsize += typesize(ctx, arrives, true);
  }
  ctx.ir.byte(ir::kRParamSize);
  ctx.ir.longword(paramsize);
  if (f.frame != 0) {
    ctx.ir.byte(ir::kRFrame);
    ctx.ir.longword(f.frame);
  }
  ctx.ir.byte(ir::kRFreeSlots);
  ctx.ir.byte(static_cast<std::uint8_t>((f.freeslots & 3) * 4));
  putstmt(ctx, f.body, 0, 0);
  ctx.ir.byte(ir::kREndFunction);
  ctx.functionnumber += 2;
  ctx.localblock.clear();
  flushir(ctx);
}

}  // namespace cp05
