// Assignments, known values and constant replacement.
//
// Value tracking follows what straight-line code assigns to plain variables in a known-value
// list (newest cell first), so that a later read of a variable whose value is known becomes that
// value: after 'x = 5', 'y = x + 1' is 'y = 6'. A store the list cannot follow (through a
// pointer, to a variable whose address was taken, to a volatile or a bitfield) empties it, as a
// call does, because it may change any tracked variable. The statement parser empties the list
// where control flow joins. Assignments are checked for lvalues and const, rewritten into
// compound form where the value is built from the target ('x = x + 1' is 'x += 1'), and
// simplified for constant values.
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

bool issymbolobject(const ExprNode* e) { return isleaf(e) && (e->leaf & kLMemory) && (e->leaf & kLSymbol) && e->symbol; }

// An indirection through an address leaf that no cast retyped.
bool isaddressed(const ExprNode* e) {
  return e && e->op == kOpIndirect && isaddrleaf(e->left) && !(e->left->flags & kERetyped);
}

bool plainpointer(const ExprNode* p) { return ispointer(p->type) && !(plain(p->type)->space & (kSConst | kSVolatile)); }

bool trackable(const ExprNode* t) {
  if (isbitfield(t->type) || (t->flags & kEUnion)) return false;
  if (issymbolobject(t)) return t->symbol->space < kSVolatile && !(t->symbol->flags & kFAddrExplicit);
  return isaddressed(t) && plainpointer(t->left);
}

// A value the list can hold: a constant, a function, an address.
bool isrecordable(const ExprNode* v) {
  if (isconstant(v)) return true;
  if (!isleaf(v)) return false;
  if (tcode(v->type) == kTyFunction) return true;
  return ispointer(v->type) && !(v->leaf & kLMemory);
}

ExprNode* findcell(CpContext& ctx, const ExprNode* target) {
  for (ExprNode* c = ctx.expr.known; c; c = c->middle)
    if (sameexpr(ctx, c->left, target, true)) return c;
  return nullptr;
}

void push(CpContext& ctx, ExprNode* target, ExprNode* value) {
  ExprNode* cell = newnode(ctx, 0, nullptr, target, value);
  cell->middle = ctx.expr.known;
  ctx.expr.known = cell;
}

const Symbol* namedsymbol(const ExprNode* e) {
  if (issymbolobject(e)) return e->symbol;
  if (isaddressed(e) && (e->left->leaf & kLSymbol)) return e->left->symbol;
  return nullptr;
}

// A whole struct assigned: every known member value of it becomes unknown; one reached
// through a computed address (ga[i], *p) may be any object, as a scalar store there may.
void forgetmembers(CpContext& ctx, const ExprNode* target) {
  const Symbol* s = namedsymbol(target);
  if (!s) return forgetvalues(ctx);
  if ((s->space & (kSConst | kSVolatile)) || (s->flags & kFAddrExplicit)) return;
  if (isaddressed(target) && !plainpointer(target->left)) return;
  for (ExprNode* c = ctx.expr.known; c; c = c->middle)
    if (c->right && namedsymbol(c->left) == s) push(ctx, c->left, nullptr);
}

// The bytes an object at an absolute address covers, [from, to): a named object placed with
// '@' (a bit name covers its byte) or a read through a constant address; none for any other.
struct Span {
  std::int64_t from = 0, to = 0;
};
std::optional<Span> absolutebytes(CpContext& ctx, const ExprNode* e) {
  std::int64_t at = 0;
  bool bit = tcode(e->type) == kTyBool;
  if (const Symbol* s = namedsymbol(e)) {
    if (s->kind != kKAlias) return std::nullopt;
    // A bit name's value is its byte's address times 8 plus the bit.
    at = (tcode(s->type) == kTyBool ? std::int64_t{s->value} >> 3 : s->value) + (issymbolobject(e) ? e->value : e->left->value);
  } else if (isaddressed(e) && !(e->left->leaf & (kLSymbol | kLString))) {
    at = e->left->value;
  } else {
    return std::nullopt;
  }
  std::int32_t size = bit ? 1 : typesize(ctx, e->type, true);
  return Span{at, at + std::max(size, 1)};
}

// Objects at absolute addresses share bytes (a byte and its bit names, a word and its bytes):
// a store to one makes every other one it overlaps unknown.
void forgetoverlaps(CpContext& ctx, const ExprNode* target) {
  std::optional<Span> span = absolutebytes(ctx, target);
  if (!span) return;
  // Only the newest cell of each object counts (older ones are hidden): the few objects met
  // are remembered, so that stores in turn to two objects do not grow the list each time. A
  // long list is emptied instead of walked, so that long straight code stays linear.
  constexpr int kLongestWalk = 256;
  std::vector<const ExprNode*> met = {target};
  int walked = 0;
  for (ExprNode* c = ctx.expr.known; c; c = c->middle) {
    if (++walked > kLongestWalk) return forgetvalues(ctx);
    std::optional<Span> other = absolutebytes(ctx, c->left);
    if (!other || other->to <= span->from || span->to <= other->from) continue;
    if (std::any_of(met.begin(), met.end(), [&](const ExprNode* m) { return sameexpr(ctx, m, c->left, true); })) continue;
    met.push_back(c->left);
    if (c->right) push(ctx, c->left, nullptr);
  }
}

// The binary operator of a compound assignment, by its code less 0x50.
constexpr std::uint8_t kBinaryOf[] = {0, kPlus, kMinus, kStar, kSlash, kPercent, kShl, kShr, kAmp, kCaret, kBar};
static_assert(std::size(kBinaryOf) == kOrAssign - 0x50 + 1 && kAddAssign - 0x50 == 1);

}  // namespace

void forgetvalues(CpContext& ctx) { ctx.expr.known = nullptr; }

ExprNode* knownvalue(CpContext& ctx, const ExprNode* e) {
  if (ctx.opt.cp || ctx.errors) return nullptr;
  if (issymbolobject(e)) {
    if ((e->symbol->space & (kSConst | kSVolatile)) || (e->symbol->flags & kFAddrExplicit)) return nullptr;
  } else if (!isaddressed(e)) {
    return nullptr;
  }
  ExprNode* cell = findcell(ctx, e);
  if (!cell || !cell->right) return nullptr;
  ExprNode* v = cell->right;
  if (ispointer(v->type) && ispointer(e->type) &&
      (((plain(v->type)->space & kSMemory) == kSFar) != ((plain(e->type)->space & kSMemory) == kSFar)))
    return nullptr;
  return v;
}

namespace {

bool isconstobject(const Symbol* s) { return s && s->constvalue && (s->space & (kSConst | kSVolatile)) == kSConst; }

// The value of the `size` bytes at `offset` of a const object of which `e` (of that size) is
// a read: a scalar part that starts there, a character of a string part, 0 where no part
// holds a byte; null where a read does not meet its value's parts (a union, a part read in
// the middle or by another width).
ExprNode* constread(CpContext& ctx, const ConstValue& value, std::int32_t offset, const ExprNode* e) {
  std::int32_t size = typesize(ctx, e->type, true);
  if (size <= 0) return nullptr;
  bool field = isbitfield(e->type);
  const TypeNode* et = plain(e->type);
  for (const ConstPart& p : value.parts) {
    if (p.offset + p.size <= offset || offset + size <= p.offset) continue;
    if (p.opaque) return nullptr;
    if (p.string) {
      std::int32_t at = offset - p.offset;
      if (size != 1 || at < 0 || at >= p.size) return nullptr;
      const std::string& chars = p.string->data;
      std::int32_t ch = at < static_cast<std::int32_t>(chars.size()) ? static_cast<std::int8_t>(chars[static_cast<std::size_t>(at)]) : 0;
      return intconst(ctx, ch, &ctx.builtin.sint);
    }
    if (p.offset != offset || isbitfield(p.leaf.type) != field) return nullptr;
    if (field) {
      const TypeNode* pt = plain(p.leaf.type);
      if (pt->bitoffset != et->bitoffset || pt->width != et->width) continue;
    } else if (p.size != size) {
      return nullptr;
    }
    ExprNode* copy = ctx.exprs.make();
    *copy = p.leaf;
    return copy;
  }
  // A bit-field is found among the fields of its unit; no part at all: the byte is zero.
  if (field) {
    for (const ConstPart& p : value.parts)
      if (p.offset == offset && isbitfield(p.leaf.type)) return intconst(ctx, 0, &ctx.builtin.sint);
  }
  for (const ConstPart& p : value.parts)
    if (p.offset < offset + size && offset < p.offset + p.size) return nullptr;
  return intconst(ctx, 0, &ctx.builtin.sint);
}

}  // namespace

void substitute(CpContext& ctx, ExprNode** slot) {
  ExprNode* e = *slot;
  if (!e || ctx.opt.nc || ctx.expr.nosubstitute) return;
  std::uint8_t c = tcode(e->type);
  if (c == kTyArray || c == kTyStruct || c == kTyUnion) return;
  ExprNode* v = nullptr;
  if (issymbolobject(e)) {
    if (e->symbol->space & kSVolatile) return;
    // A const object is read as its value.
    if (isconstobject(e->symbol)) v = constread(ctx, *e->symbol->constvalue, e->value, e);
    else v = knownvalue(ctx, e);
  } else if (isaddressed(e) && !(e->flags & kEOverlay)) {
    ExprNode* a = e->left;
    if ((a->leaf & kLSymbol) && isconstobject(a->symbol)) {
      v = constread(ctx, *a->symbol->constvalue, a->value, e);
      if (!v) return;
    }
    if ((a->leaf & kLString) && a->constant && !isfloating(plain(a->type)->sub)) {
      // A character of a string literal at a constant index.
      auto length = static_cast<std::int32_t>(a->constant->data.size());
      if (a->value < 0 || a->value > length) return;
      std::int32_t ch = a->value == length ? 0 : static_cast<std::int8_t>(a->constant->data[static_cast<std::size_t>(a->value)]);
      if (a->constant->uses) --a->constant->uses;
      *slot = intconst(ctx, ch, e->type);
      return;
    }
    if (!v) v = knownvalue(ctx, e);
  }
  if (!v) return;
  ExprNode* copy = ctx.exprs.make();
  *copy = *v;
  if (isbitfield(copy->type)) copy->type = &ctx.builtin.sint;
  // A _Bool's value is a number 0 or 1 like any other constant: a constant of the bit type has
  // no place to be read from (bb != tt of a const _Bool tt stopped cg05 with PANIC! NO CC).
  if (tcode(e->type) == kTyBool && isintconst(copy)) {
    *slot = intconst(ctx, copy->value != 0, &ctx.builtin.sint);
    return;
  }
  *slot = convert(ctx, copy, e->type);
}

namespace {
// A _Bool, variable or member (a field of one bit whose type remembers the _Bool).
bool isbooltarget(const TypeNode* t) { return tcode(t) == kTyBool || (isbitfield(t) && t->sub && t->sub->code == kTyBool); }
}  // namespace

void recordvalue(CpContext& ctx, ExprNode* target, ExprNode* value, std::uint8_t op) {
  if (ctx.opt.cp) return;
  if (ctx.expr.questiondepth > 0) return forgetvalues(ctx);
  if (!isrecordtype(target->type) && !trackable(target)) return forgetvalues(ctx);
  forgetoverlaps(ctx, target);
  if (isrecordtype(target->type)) return forgetmembers(ctx, target);
  ExprNode* v = value;
  while (v && v->op == kAssign && sametype(ctx, v->type, target->type)) v = v->right;
  ExprNode* record = nullptr;
  if (op == kAssign && ctx.expr.conddepth == 0 && v && isrecordable(v)) {
    record = ctx.exprs.make();
    *record = *v;
    record->middle = nullptr;
  } else {
    ExprNode* cell = findcell(ctx, target);
    if (!cell || !cell->right) return;
    ExprNode* old = cell->right;
    if (ctx.expr.conddepth == 0 && op >= kAddAssign && op <= kOrAssign && isintconst(old) && v && isintconst(v)) {
      std::uint8_t binary = kBinaryOf[op - 0x50];
      // The operation is made in the type the usual conversions give the pair, as at run time:
      // a long divided by an unsigned int stays signed, an int by an unsigned int does not.
      bool shift = binary == kShl || binary == kShr;
      std::int32_t a = old->value, b = v->value;
      bool isunsigned = shift ? isunsignedtype(old->type) : isunsignedtype(old->type) || isunsignedtype(v->type);
      if (!ispointer(old->type) && !ispointer(v->type)) {
        TypeNode* ct = promote(ctx, old->type, false);
        if (!shift) ct = higher(ct, promote(ctx, v->type, false));
        isunsigned = isunsignedtype(ct);
        if (!ctx.opt.cc) {
          a = cutto(a, ct);
          if (!shift) b = cutto(b, ct);
        }
      }
      std::int32_t value = (binary == kSlash || binary == kPercent) && b == 0 ? 0 : fold(binary, a, b, isunsigned);
      record = intconst(ctx, value, old->type);
    }
  }
  if (record) {
    if (isfloating(target->type) || isfloating(record->type)) record = convert(ctx, record, target->type);
    else if (isintconst(record) && isbooltarget(target->type)) record->value = record->value != 0;  // a _Bool holds the truth
    else if (isintconst(record)) truncconst(ctx, record, target->type);
  }
  push(ctx, target, record);
}

namespace {

bool isconstzero(const ExprNode* e) { return isintconst(e) && e->value == 0; }

// Step 15: the node simplified by its value; the node itself when nothing applies.
ExprNode* byvalue(CpContext& ctx, ExprNode* node, std::uint8_t op) {
  ExprNode* target = node->left;
  ExprNode* v = node->right;
  TypeNode* t = node->type;
  auto assign = [&](std::int32_t k) {
    node->op = kAssign;
    node->right = intconst(ctx, k, t);
    return node;
  };
  auto itself = [&]() {
    ExprNode* e = convert(ctx, target, t);
    return e;
  };
  if (!isconstant(v)) {
    if (!sameexpr(ctx, v, target, true)) return node;
    switch (op) {
      case kAddAssign:
        if (!isintegral(t)) return node;
        node->op = kShlAssign;
        node->right = intconst(ctx, 1, &ctx.builtin.sint);
        return node;
      case kSubAssign: case kModAssign: case kXorAssign: return assign(0);
      case kDivAssign: return assign(1);
      case kAndAssign: case kOrAssign: case kAssign: return itself();
      default: return node;
    }
  }
  if (!isintconst(v)) return node;
  std::int32_t k = v->value;
  if (k == 0) {
    switch (op) {
      case kAddAssign: case kSubAssign: case kShlAssign: case kShrAssign: case kXorAssign: case kOrAssign: return itself();
      case kMulAssign: case kAndAssign: return assign(0);
      case kDivAssign: case kModAssign:
        // x = x / 0 made x /= 0 keeps the place of its '/'.
        if (!(v->leaf & (kLZeroDiv | kLZeroMod)) || !v->line) v->line = node->line, v->column = node->column;
        v->leaf |= op == kDivAssign ? kLZeroDiv : kLZeroMod;
        return node;
      default: return node;
    }
  }
  if (k == 1) {
    if (op == kMulAssign || op == kDivAssign) return itself();
    if (op == kModAssign) return assign(0);
  }
  if (k == -1) {
    // x /= -1 is a negation only when the division is signed: 'sc /= 4294967295UL' divides
    // in unsigned long. The negation reads x again: not where x's place has an effect
    // (a[i++] *= -1 would make i++ twice).
    TypeNode* optype = higher(promote(ctx, target->type, false), promote(ctx, v->type, false));
    if ((op == kMulAssign || (op == kDivAssign && !isunsignedtype(t) && !isunsignedtype(optype))) && hasnoeffect(ctx, target)) {
      node->op = kAssign;
      // A bit-field is negated in its promoted type and stored as '= -x' would store it (the
      // negation cast to the field's type has no code).
      bool field = isbitfield(target->type);
      ExprNode* x = field ? convert(ctx, target, promote(ctx, target->type, false)) : target;
      ExprNode* negation = unaryop(ctx, newnode(ctx, kOpNegate, x->type, x));
      node->right = field ? negation : convert(ctx, negation, t);
      return node;
    }
    if (op == kAndAssign) return itself();
    if (op == kOrAssign) return assign(-1);
  }
  auto u = static_cast<std::uint32_t>(k);
  if (isintegral(target->type) && u && !(u & (u - 1))) {
    int n = 0;
    while ((1u << n) != u) ++n;
    if (op == kMulAssign) node->op = kShlAssign, v->value = n;
    else if (op == kDivAssign && isunsignedtype(t)) node->op = kShrAssign, v->value = n;
    else if (op == kModAssign && isunsignedtype(t)) node->op = kAndAssign, v->value = wrapadd(k, -1);
  }
  return node;
}

// The lvalue and const checks of a target; false when it cannot be assigned.
void checktarget(CpContext& ctx, const ExprNode* target) {
  if (target->flags & kENotLvalue) return err(ctx, CpMsg::invalidlvalue);
  if (isleaf(target)) {
    if (target->leaf & kLInitTarget) return;
    if (!(target->leaf & kLMemory) || (target->flags & kERetyped)) return err(ctx, CpMsg::invalidlvalue);
    if ((target->leaf & kLSymbol) && target->symbol && (target->symbol->space & kSConst)) err(ctx, CpMsg::constassign);
    return;
  }
  if (target->op == kOpIndirect) {
    if (target->left && ispointer(target->left->type) && (plain(target->left->type)->space & kSConst)) err(ctx, CpMsg::constassign);
    return;
  }
  err(ctx, CpMsg::invalidlvalue);
}

// A copy of an expression tree, node by node (a tree is never shared: later passes retype
// its nodes in place).
ExprNode* copytree(CpContext& ctx, const ExprNode* e) {
  if (!e) return nullptr;
  ExprNode* copy = ctx.exprs.make();
  *copy = *e;
  copy->left = copytree(ctx, e->left);
  copy->middle = copytree(ctx, e->middle);
  copy->right = copytree(ctx, e->right);
  return copy;
}

// 'x = x op y' as 'x op= y': the operators whose left operand may be the target, and those
// where either operand may be.
bool leftonly(std::uint8_t op) { return op == kSlash || op == kPercent || op == kShl || op == kShr || op == kMinus; }
bool eitherside(std::uint8_t op) { return op == kCaret || op == kBar || op == kPlus || op == kStar || op == kAmp; }

// A place that may be named twice for one access: a variable (volatile too, read once and
// written once by the rewrites below), or a member whose address is worked out without effect.
bool reachedwithouteffect(CpContext& ctx, const ExprNode* place) {
  return isleaf(place) || (place->op == kOpIndirect && hasnoeffect(ctx, place->left));
}

// The operators a one-bit field makes as C makes them on a _Bool: '--', '-= 1' and '^= 1' flip
// the bit, '=' is given the truth of the value.
bool fieldright(const ExprNode* node) {
  if (node->op == kDec || node->op == kAssign) return true;
  return (node->op == kSubAssign || node->op == kXorAssign) && isintconst(node->right) && node->right->value == 1;
}

// `place op v` of a _Bool member whose place is reached through an effect (a[i++].b, f()->b,
// (p++)->b), where the rewrites of a _Bool's operators, which read the member again, would make
// the effect twice: the member's address goes to a temporary once, and the operator is made on
// the member through it, `(t = &place, *t op v)`, which reaches it without effect. The temporary
// is a byte pointer, so that one serves every member of a statement after it.
ExprNode* throughtemporary(CpContext& ctx, ExprNode* node) {
  ExprNode* place = node->left;
  ExprNode* address = place->left;
  TypeNode* tomember = address->type;
  address->type = pointerto(ctx, &ctx.builtin.uchar, plain(tomember)->space);
  ExprNode* temp = newtemp(ctx, address->type);
  ExprNode* keep = assignop(ctx, newnode(ctx, kAssign, nullptr, temp, address));
  ExprNode* again = copytree(ctx, temp);
  again->type = tomember;
  ExprNode* member = unaryop(ctx, newnode(ctx, kOpIndirect, nullptr, again));
  member->flags |= place->flags & (kEUnion | kEOverlay);
  node->left = member;
  ExprNode* change = assignop(ctx, node);
  ExprNode* both = newnode(ctx, kOpComma, change->type, keep, change);
  both->line = node->line, both->column = node->column;
  return both;
}

}  // namespace

ExprNode* assignop(CpContext& ctx, ExprNode* node) {
  if (!node || !node->left || !node->right) return node;
  std::uint8_t op = node->op == kInc ? std::uint8_t{kAddAssign} : node->op == kDec ? std::uint8_t{kSubAssign} : node->op;
  bool postfix = node->op == kInc || node->op == kDec;
  ExprNode* target = node->left;
  // A _Bool, variable or member, is given the truth of the value. A member or a local _Bool is
  // written out as a field of one bit (a global one is a bit), which no row of a field keeps
  // to 0 or 1: its m op= v is given the truth of m op v, and its m++, which leaves it 1 whatever
  // it held (the field's own ++ wraps 1 to 0), becomes m ? 1 : (m = 1, 0) (the member read
  // again, so reached without effect: through a temporary when its place has one). Its -- is
  // the field's, which flips the bit as C does.
  const TypeNode* t = target->type;
  bool onebit = isbooltarget(t) && (tcode(t) != kTyBool || t->width == 1);
  if (onebit && !fieldright(node) && target->op == kOpIndirect && !(target->flags & kENotLvalue) && ctx.blockdepth > 0 &&
      !ctx.expr.nosubstitute && !hasnoeffect(ctx, target->left))
    return throughtemporary(ctx, node);
  if (issymbolobject(target)) target->symbol->flags |= kFBusy;
  substitute(ctx, &node->right);
  if (warningsenabled(ctx) && op != kShlAssign && op != kShrAssign && !isrecordtype(target->type) && !ispointer(target->type) &&
      isarith(target->type) && isarith(node->right->type))
    checkassign(ctx, target->type, node->right->type,
                isintconst(node->right) ? std::optional<std::int32_t>(node->right->value) : std::nullopt);
  if (node->op == kInc && onebit && reachedwithouteffect(ctx, target)) {
    // The store is made on one branch only: no value is known of m after it.
    ++ctx.expr.questiondepth;
    ExprNode* set = assignop(ctx, newnode(ctx, kAssign, nullptr, copytree(ctx, target), intconst(ctx, 1, &ctx.builtin.sint)));
    --ctx.expr.questiondepth;
    ExprNode* question = newnode(ctx, kQuestion, nullptr, target, newnode(ctx, kOpComma, &ctx.builtin.sint, set, intconst(ctx, 0, &ctx.builtin.sint)));
    question->middle = intconst(ctx, 1, &ctx.builtin.sint);
    question->line = node->line, question->column = node->column;
    return binaryop(ctx, question);
  }
  if (!ctx.opt.cp) recordvalue(ctx, target, node->right, postfix ? node->op : op);
  bool fromcompound = false;
  if (onebit && op != kAssign && !postfix && op >= kAddAssign && op <= kOrAssign &&
      reachedwithouteffect(ctx, target)) {
    ExprNode* again = copytree(ctx, target);
    node->right = binaryop(ctx, newnode(ctx, kBinaryOf[op - 0x50], nullptr, again, node->right));
    node->op = op = kAssign;
  }
  if (isbooltarget(target->type) && op == kAssign && tcode(node->right->type) != kTyBool &&
      !(isbitfield(node->right->type) && plain(node->right->type)->width == 1)) {
    if (isintconst(node->right)) {
      if (node->right->value != 0) node->right->value = 1;
    } else if (!testexpr(ctx, &node->right)) {
      err(ctx, CpMsg::invalidbitassign);
    }
  } else if (op == kAssign) {
    ExprNode* v = node->right;
    if (v->op == kOpCast && v->left && sametype(ctx, v->type, target->type)) v = v->left;
    bool takes = v->left && v->right && ((leftonly(v->op) && sameexpr(ctx, v->left, target, false)) ||
                                         (eitherside(v->op) && (sameexpr(ctx, v->left, target, false) || sameexpr(ctx, v->right, target, false))));
    if (takes) {
      ExprNode* other = sameexpr(ctx, v->left, target, false) ? v->right : v->left;
      node->op = static_cast<std::uint8_t>(0x50 | (v->op & 31));
      node->right = other;
      op = node->op;
      fromcompound = true;
    }
  }
  if ((op == kShlAssign || op == kShrAssign)) {
    if (isfloating(node->right->type)) err(ctx, CpMsg::invalidshiftcount);
    else if (tcode(node->right->type) == kTyLong || tcode(node->right->type) == kTyULong)
      node->right = convert(ctx, node->right, &ctx.builtin.sint);
  }
  node->type = target->type;
  if (postfix && isbitfield(target->type)) node->type = builtintype(ctx, tcode(target->type));
  std::uint8_t tc = tcode(target->type);
  if (tc == kTyArray || tc == kTyFunction || tc == kTyVoid) err(ctx, CpMsg::invalidassigntype);
  checktarget(ctx, target);
  if (isrecordtype(target->type)) {
    if (!plain(target->type)->complete) err(ctx, CpMsg::incompleteassign);
    else if (!sametype(ctx, target->type, node->right->type)) err(ctx, CpMsg::incompatiblerecordtypes);
    else if (op != kAssign) err(ctx, CpMsg::invalidrecordop);
    return node;
  }
  ExprNode*& v = node->right;
  if (tcode(v->type) == kTyArray || tcode(v->type) == kTyFunction) decay(ctx, v);
  if (ispointer(target->type)) {
    if (op == kAssign) {
      if (!isconstzero(v) && !assignable(ctx, target->type, v->type)) err(ctx, CpMsg::incompatibleptrtypes);
    } else if (op == kAddAssign || op == kSubAssign) {
      if (!isintegral(v->type)) {
        err(ctx, CpMsg::incompatibleptroperand);
      } else if (isconstzero(v)) {
        return target;
      } else if (!fromcompound) {
        TypeNode* to = plain(target->type)->sub;
        std::int32_t s = to ? typesize(ctx, to, true) : 1;
        if (isintconst(v)) v->value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v->value) * static_cast<std::uint32_t>(s));
        else if (s > 1) v = binaryop(ctx, newnode(ctx, kStar, v->type, v, intconst(ctx, s, v->type)));
      }
    } else {
      err(ctx, CpMsg::incompatibleptroperation);
    }
    return node;
  }
  if (ispointer(v->type) && tc != kTyBool) err(ctx, CpMsg::incompatibleptrassign);
  else if (isrecordtype(v->type)) err(ctx, CpMsg::incompatiblerecordassign);
  else if (tcode(v->type) == kTyVoid) err(ctx, CpMsg::illegalvoidusage);
  if ((isfloating(target->type) || isfloating(v->type)) && op != kAssign && op != kAddAssign && op != kSubAssign &&
      op != kMulAssign && op != kDivAssign)
    err(ctx, CpMsg::invalidfloatop);
  if (op == kDivAssign && isfloatconst(v) && floatvalue(v) == 0.0) {
    v->leaf |= kLZeroDiv;
    v->line = node->line, v->column = node->column;
  }
  if (!postfix) {
    ExprNode* e = byvalue(ctx, node, op);
    if (e != node) return e;
  }
  if ((node->op == kAssign || (node->op >= kAddAssign && node->op <= kOrAssign)) && node->right &&
      !isfloating(target->type) && isfloatconst(node->right))
    node->right = convert(ctx, node->right, target->type);
  return node;
}

}  // namespace cp05
