// Operand semantics: structural equality of trees, array and function decay, conversions,
// the prefix operators ('-', '*', '&', '!', '~') and casts, promotion and constant truncation,
// with the node helpers the other expression files share.
//
// Each routine checks its operand, converts it and folds what can be known while parsing:
// indirection through a constant address becomes a plain object, casts of constants are done
// at once, and a cast that narrows an operator's result gives the operator the narrower type
// so that an 8-bit target computes it in 8 bits. Binary operators live in exprbinary.cpp,
// assignments and known values in exprassign.cpp.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "parser/expr.h"

namespace cp05 {

// ---- shared helpers ------------------------------------------------------------------------

TypeNode* plain(TypeNode* t) {
  while (t && t->code == kTyEnum && t->sub) t = t->sub;
  return t;
}

int bitwidth(CpContext& ctx, const TypeNode* t) {
  if (tcode(t) == kTyBool) return 1;
  if (isbitfield(t)) return plain(const_cast<TypeNode*>(t))->width;
  return 8 * typesize(ctx, plain(const_cast<TypeNode*>(t)), true);
}

TypeNode* builtintype(CpContext& ctx, std::uint8_t code) {
  auto& b = ctx.builtin;
  switch (code) {
    case kTyBool: return &b.boolt;
    case kTyChar: return &b.schar;
    case kTyUChar: case kTyBits8: return &b.uchar;
    case kTyShort: return &b.sshort;
    case kTyUShort: case kTyBits16: return &b.ushort;
    case kTyUInt: case kTyBitsInt: return &b.uint;
    case kTyLong: return &b.slong;
    case kTyULong: case kTyBits32: return &b.ulong;
    case kTyFloat: return &b.flt;
    case kTyDouble: return &b.dbl;
    case kTyVoid: return &b.voidt;
    default: return &b.sint;
  }
}

TypeNode* higher(TypeNode* a, TypeNode* b) { return wider(tcode(a), tcode(b)) ? a : b; }

TypeNode* pointerto(CpContext& ctx, TypeNode* to, std::uint16_t space) {
  TypeNode* p = ctx.types.make(kTyPointer, to);
  p->space = space;
  return p;
}

ExprNode* newnode(CpContext& ctx, std::uint8_t op, TypeNode* type, ExprNode* left, ExprNode* right) {
  ExprNode* e = ctx.exprs.make();
  e->op = op;
  e->type = type;
  e->left = left;
  e->right = right;
  if (left || right) e->height = heightover(left, right);
  return e;
}

ExprNode* intconst(CpContext& ctx, std::int32_t value, TypeNode* type) {
  ExprNode* e = newnode(ctx, 0, type);
  e->value = value;
  return e;
}

// A value worked out here (a conversion, an operation on constants) is the target's float that
// the same work at run time gives: the nearest, as the run-time library rounds.
ExprNode* floatconst(CpContext& ctx, double value, TypeNode* type) {
  if (std::fabs(value) <= FLT_MAX) value = static_cast<float>(value);
  char bytes[sizeof(double)];
  std::memcpy(bytes, &value, sizeof bytes);
  ExprNode* e = newnode(ctx, 0, type);
  e->leaf = kLString;
  e->constant = internstring(ctx, std::string_view(bytes, sizeof bytes));
  return e;
}

double floatvalue(const ExprNode* e) {
  if (isintconst(e)) return isunsignedtype(e->type) ? static_cast<double>(static_cast<std::uint32_t>(e->value)) : e->value;
  double d = 0;
  if (e->constant && e->constant->data.size() == sizeof d) std::memcpy(&d, e->constant->data.data(), sizeof d);
  return d;
}

std::int32_t cutto(std::int32_t v, const TypeNode* t) {
  auto u = static_cast<std::uint32_t>(v);
  switch (tcode(t)) {
    case kTyChar: return static_cast<std::int8_t>(u & 0xFF);
    case kTyUChar: return static_cast<std::int32_t>(u & 0xFF);
    case kTyShort: case kTyInt: return static_cast<std::int16_t>(u & 0xFFFF);
    case kTyUShort: case kTyUInt: return static_cast<std::int32_t>(u & 0xFFFF);
    default: return v;
  }
}

void truncconst(CpContext& ctx, ExprNode* e, const TypeNode* t) {
  if (!ctx.opt.cc) e->value = cutto(e->value, t);
}

// ---- equality, decay, conversion, promotion ------------------------------------------------

namespace {

bool commutes(std::uint8_t op) {
  return op == kCaret || op == kBar || op == kEqEq || op == kNe || op == kPlus || op == kStar || op == kAmp;
}

bool volatilesymbol(const ExprNode* e) {
  return (e->leaf & kLMemory) && (e->leaf & kLSymbol) && e->symbol && (e->symbol->space & kSVolatile);
}

}  // namespace

bool sameexpr(CpContext& ctx, const ExprNode* a, const ExprNode* b, bool deep) {
  if (!a || !b) return a == b;
  if (a->op != b->op) return false;
  if (a->type != b->type && !(ispointer(a->type) && ispointer(b->type)) && !sametype(ctx, a->type, b->type)) return false;
  if (isbitfield(a->type) && isbitfield(b->type) &&
      (plain(a->type)->bitoffset != plain(b->type)->bitoffset || plain(a->type)->width != plain(b->type)->width))
    return false;
  if (a->op == 0) {
    if ((a->leaf & ~kLInitTarget) != (b->leaf & ~kLInitTarget)) return false;
    if (a->symbol != b->symbol || a->constant != b->constant || a->value != b->value) return false;
    return !(deep && volatilesymbol(a));
  }
  if (deep && a->op == kOpIndirect && a->left && ispointer(a->left->type) && (plain(a->left->type)->space & kSVolatile))
    return false;
  if (a->op == kAssign || (a->op >= kAddAssign && a->op <= kOrAssign) || a->op == kInc || a->op == kDec || a->op == kOpCall)
    return false;
  if ((a->op >= 32 && a->op <= 63) || a->op == kOpCast) return sameexpr(ctx, a->left, b->left, true);
  if (a->op == kQuestion)
    return sameexpr(ctx, a->middle, b->middle, true) && sameexpr(ctx, a->left, b->left, true) &&
           sameexpr(ctx, a->right, b->right, true);
  if (sameexpr(ctx, a->left, b->left, true) && sameexpr(ctx, a->right, b->right, true)) return true;
  return commutes(a->op) && sameexpr(ctx, a->left, b->right, true) && sameexpr(ctx, a->right, b->left, true);
}

namespace {

// An inline function has no code of its own to point at: its name is only ever called.
void refuseinlineaddress(CpContext& ctx, const ExprNode* e) {
  const Symbol* s = e->op == 0 && (e->leaf & kLSymbol) ? e->symbol : nullptr;
  if (s && (s->space & kSInline) && ctx.inlines.count(s)) err(ctx, CpMsg::invalidinlineusage);
}

}  // namespace

TypeNode* decay(CpContext& ctx, ExprNode* e, bool called) {
  if (!called) refuseinlineaddress(ctx, e);
  TypeNode* t = plain(e->type);
  TypeNode* to = t->code == kTyArray ? t->sub : t;
  TypeNode* p = pointerto(ctx, to, 0);
  if (ctx.opt.sa && (e->flags & kENotLvalue)) err(ctx, CpMsg::invalidlvalue);
  if (e->op == 0) {
    if (e->leaf & kLSymbol) p->space = e->symbol ? e->symbol->space : 0;
    else if ((e->leaf & kLString) && !ctx.opt.sa) p->space = kSConst;
    e->leaf &= static_cast<std::uint8_t>(~kLMemory);
  } else if (e->op == kOpIndirect && e->left) {
    ExprNode* operand = e->left;
    if (ispointer(operand->type)) p->space = plain(operand->type)->space;
    TypeNode* keep = e->type;
    std::uint8_t flags = e->flags;
    *e = *operand;
    e->type = keep;
    e->flags = flags;
  }
  p->space = mergespace(ctx, p->space, 99, to->code);
  e->type = p;
  return p;
}

ExprNode* convert(CpContext& ctx, ExprNode* e, TypeNode* t) {
  if (e->type == t || sametype(ctx, e->type, t)) return e;
  return castop(ctx, newnode(ctx, kOpCast, t, e));
}

TypeNode* promote(CpContext& ctx, TypeNode* t, bool argument) {
  t = plain(t);
  switch (t->code) {
    case kTyBool: case kTyChar: case kTyUChar: case kTyBits8: case kTyShort: return &ctx.builtin.sint;
    case kTyUShort: return &ctx.builtin.uint;
    // A bit-field whose values all fit an int becomes int, as C's promotions say; only a
    // 16-bit-wide one (its values reach 65535) becomes unsigned int.
    case kTyBits16: case kTyBitsInt: return t->width < 16 ? &ctx.builtin.sint : &ctx.builtin.uint;
    case kTyBits32: return &ctx.builtin.ulong;
    case kTyPointer:
      if (argument && (t->space & kSMemory) == kSTiny) return &ctx.builtin.uint;
      return t;
    default: return t;
  }
}

TypeNode* unprototypedtype(CpContext& ctx, TypeNode* t) {
  TypeNode* p = plain(t);
  if (p->code == kTyEnum && p->sub && typesize(ctx, p, true) < 2) return &ctx.builtin.sint;
  switch (p->code) {
    // A bit-field argument goes as the field's value, promoted as an operand is.
    case kTyBool: case kTyChar: case kTyUChar: case kTyBits8: case kTyShort: case kTyUShort:
    case kTyBits16: case kTyBitsInt: case kTyBits32: return promote(ctx, p, false);
    default: return t;
  }
}

// ---- prefix operators ----------------------------------------------------------------------

namespace {

// Negate and '~' give int (or unsigned int for unsigned short) for narrow operands.
ExprNode* promoteresult(CpContext& ctx, ExprNode* e) {
  std::uint8_t c = tcode(e->type);
  if (c < 0x30 || c == kTyBitsInt) return convert(ctx, e, c == kTyUShort ? &ctx.builtin.uint : &ctx.builtin.sint);
  return e;
}

// The constant of a negate or '~' keeps 16 bits for the short and int types.
std::int32_t normalize(std::int32_t v, const TypeNode* t) {
  switch (tcode(t)) {
    case kTyChar: case kTyUChar: case kTyShort: case kTyInt: return static_cast<std::int16_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
    case kTyUShort: case kTyUInt: return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
    default: return v;
  }
}

// Negate and '~': a constant folds in place, the same operator twice cancels, and negating a
// difference swaps its operands; a narrow result is promoted.
ExprNode* negateorcomplement(CpContext& ctx, ExprNode* node) {
  ExprNode* x = node->left;
  bool negate = node->op == kOpNegate;
  node->type = x->type;
  if (!(negate ? isarith(x->type) : isintegral(x->type))) {
    err(ctx, CpMsg::invalidoperandtype);
    return node;
  }
  if (isintconst(x)) {
    x->value = normalize(negate ? wrapneg(x->value) : ~x->value, x->type);
    return promoteresult(ctx, x);
  }
  if (negate && isfloatconst(x)) return floatconst(ctx, -floatvalue(x), x->type);
  // The same operator twice cancels only where the inner one keeps its operand's type: a cast
  // absorbed into it (~(unsigned char)~i) cuts the value between the two.
  if (x->op == node->op && x->left && sametype(ctx, x->type, x->left->type)) {
    x->left->flags |= kENotLvalue;
    return x->left;
  }
  // (Not a difference of a type that promotes, a byte's: -(unsigned char)(a - b) negates the
  // promoted byte, -255 for a - b of -1, where b - a in the byte gives 1.)
  std::uint8_t xc = tcode(x->type);
  bool promotes = xc < 0x30 || xc == kTyBitsInt;
  if (negate && x->op == kMinus && !promotes) {
    std::swap(x->left, x->right);
    return x;
  }
  // A narrow operand is promoted before the operator: ~ of an unsigned byte sets the high
  // bits, and -(signed char)-128 is 128, neither of which the byte's result widened gives.
  // Only ~ of a signed operand is the same either way and stays in the operand's width (the
  // narrowing pass brings the promoted form back to the byte where only the byte is needed).
  if (promotes && (negate || isunsignedtype(x->type) || isbitfield(x->type))) {
    node->left = convert(ctx, x, promote(ctx, x->type, false));
    node->type = node->left->type;
    return node;
  }
  return promoteresult(ctx, node);
}

ExprNode* lognot(CpContext& ctx, ExprNode* node) {
  ExprNode* x = node->left;
  if (isintconst(x)) return intconst(ctx, x->value == 0, &ctx.builtin.sint);
  ExprNode* test = testexpr(ctx, &node->left);
  if (!test) {
    node->type = &ctx.builtin.sint;
    err(ctx, CpMsg::invalidoperandtype);
    return node;
  }
  return negatetest(ctx, test);
}

ExprNode* indirection(CpContext& ctx, ExprNode* node) {
  ExprNode* x = node->left;
  if (x->op == kOpAddress && x->left && x->left->op != kOpCall && x->left->op != kAssign) {
    x->left->type = plain(x->type)->sub;
    return x->left;
  }
  std::uint8_t c = tcode(x->type);
  if (c == kTyArray || c == kTyFunction) decay(ctx, x);
  TypeNode* p = plain(x->type);
  if (p->code != kTyPointer || !p->sub || p->sub->code == kTyVoid) {
    err(ctx, CpMsg::invalidindirection);
    node->type = x->type;
    return node;
  }
  node->type = plain(p->sub);
  std::uint16_t space = p->space;
  if (isaddrleaf(x) && ((space & kSFunction) || (!(space & 0xC0FF) && (space & kSMemory) != kSFar))) {
    x->type = node->type;
    x->leaf |= kLMemory;
    x->flags &= static_cast<std::uint8_t>(~(kERetyped | kENotLvalue));
    return x;
  }
  return node;
}

ExprNode* address(CpContext& ctx, ExprNode* node) {
  ExprNode* x = node->left;
  if (x->flags & kENotLvalue) {
    err(ctx, CpMsg::invalidlvalue);
  } else if (isbitfield(x->type) || tcode(x->type) == kTyBool) {
    err(ctx, CpMsg::invalidaddrtype);
    node->type = pointerto(ctx, &ctx.builtin.sint, 0);
    return node;
  }
  if (x->op == kOpIndirect) {
    ExprNode* p = x->left;
    std::uint16_t space = ispointer(p->type) ? plain(p->type)->space : 0;
    p->type = pointerto(ctx, x->type, space);
    return p;
  }
  if (x->op == 0) {
    refuseinlineaddress(ctx, x);
    bool reg = (x->leaf & kLSymbol) && x->symbol && (x->symbol->kind == kKRegister || x->symbol->kind == kKRegParam);
    if (!(x->leaf & kLMemory) || reg) err(ctx, CpMsg::invalidaddroperand);
    std::uint16_t space = (x->leaf & kLSymbol) && x->symbol ? x->symbol->space : 0;
    x->type = pointerto(ctx, x->type, mergespace(ctx, space, 99, tcode(x->type)));
    x->leaf &= static_cast<std::uint8_t>(~kLMemory);
    if ((x->leaf & kLSymbol) && x->symbol) x->symbol->flags |= (node->value == kDot ? kFAddrTaken : kFAddrTaken | kFAddrExplicit);
    return x;
  }
  // A structure value that is no object has a place all the same, whose member '.' reads: a
  // call's result, and an assignment's ((a = b).m).
  bool structvalue = isrecordtype(x->type) && (x->op == kOpCall || (x->op == kAssign && node->value == kDot));
  if (!structvalue) err(ctx, CpMsg::invalidaddrexpr);
  node->type = pointerto(ctx, x->type, mergespace(ctx, 0, 99, tcode(x->type)));
  return node;
}

}  // namespace

ExprNode* unaryop(CpContext& ctx, ExprNode* node) {
  if (!node || !node->left) return node;
  switch (node->op) {
    case kOpNegate: case kTilde: return negateorcomplement(ctx, node);
    case kNot: return lognot(ctx, node);
    case kOpIndirect: return indirection(ctx, node);
    case kOpAddress: return address(ctx, node);
    default: return node;
  }
}

// ---- casts ---------------------------------------------------------------------------------

namespace {

int spacerank(std::uint16_t word) {
  switch (word & kSMemory) {
    case kSTiny: return 0;
    case kSFar: return 2;
    default: return 1;
  }
}

// A constant address takes the pointer type T; its value decides a space T leaves open.
ExprNode* constaddress(CpContext& ctx, ExprNode* x, TypeNode* t) {
  x->type = t;
  x->flags |= kERetyped;
  std::uint16_t space = plain(t)->space;
  auto u = static_cast<std::uint32_t>(x->value);
  if (!(space & kSMemory)) {
    if (u >= 1 && u <= 255) x->type = pointerto(ctx, plain(t)->sub, static_cast<std::uint16_t>(space | kSTiny));
    else if (u > 0xFFFF) x->value = static_cast<std::int32_t>(u & 0xFFFF);
  } else if ((space & kSMemory) == kSTiny) {
    x->value = static_cast<std::int32_t>(u & 0xFF);
  } else if ((space & kSMemory) == kSNear) {
    x->value = static_cast<std::int32_t>(u & 0xFFFF);
  }
  return x;
}

ExprNode* topointer(CpContext& ctx, ExprNode* node, ExprNode* x, TypeNode* t) {
  std::uint8_t s = tcode(x->type);
  if (s == kTyArray || s == kTyFunction) decay(ctx, x), s = kTyPointer;
  if (isintegral(x->type)) return isintconst(x) ? constaddress(ctx, x, t) : node;
  if (s != kTyPointer) {
    err(ctx, CpMsg::invalidptrcastoperand);
    return node;
  }
  int from = spacerank(plain(x->type)->space), to = spacerank(plain(t)->space);
  if (from == to || (from == 0 && to == 1 && isaddrleaf(x))) {
    x->type = t;
    x->flags |= kERetyped;
    return x;
  }
  if (from < to) return node;
  if (!ctx.opt.np) {
    err(ctx, CpMsg::invalidnarrowcast);
    return node;
  }
  return isconstaddr(x) ? constaddress(ctx, x, t) : node;
}

// The integer of a floating constant cast to an integer type. Beyond the range the warning
// names, the value saturates at the nearest end of -2^31 .. 2^32 - 1.
std::int32_t floattointeger(CpContext& ctx, double d) {
  if (warningsenabled(ctx) && (d >= 4294967296.0 || d < -2147483648.0 || std::isnan(d))) err(ctx, CpMsg::floattoolarge);
  if (std::isnan(d)) return 0;
  if (d >= 4294967295.0) return static_cast<std::int32_t>(0xFFFFFFFFu);
  if (d <= -2147483648.0) return INT32_MIN;
  double z = std::trunc(d);
  if (z >= 2147483648.0) return static_cast<std::int32_t>(static_cast<std::uint32_t>(z));
  return static_cast<std::int32_t>(z);
}

ExprNode* tointeger(CpContext& ctx, ExprNode* node, ExprNode* x, TypeNode* t) {
  std::uint8_t s = tcode(x->type);
  if (s == kTyArray || s == kTyFunction) decay(ctx, x), s = kTyPointer;
  if (s == kTyPointer && typesize(ctx, plain(x->type), true) > typesize(ctx, plain(t), true) && !ctx.opt.np)
    err(ctx, CpMsg::invalidnarrowcast);
  if (s != kTyPointer && !isarith(x->type)) {
    err(ctx, CpMsg::invalidcastoperand);
    return node;
  }
  if (isfloatconst(x)) {
    ExprNode* k = intconst(ctx, floattointeger(ctx, floatvalue(x)), t);
    truncconst(ctx, k, t);
    return k;
  }
  if (isintconst(x)) {
    truncconst(ctx, x, t);
    x->type = t;
    return x;
  }
  if (tcode(t) == kTyUChar && x->op == kAmp && isintconst(x->right)) {
    x->right->value &= 0xFF;
    if (x->right->value == 0) {
      x->right->type = t;
      x->right->flags |= kENotLvalue;
      return x->right;
    }
    return node;
  }
  bool operatornode = (x->op & 0x60) && x->op != kOpIndirect && x->op != kShr && x->op != kSlash && x->op != kPercent;
  bool absorb = (x->type == t || sametype(ctx, x->type, t) || operatornode) &&
                (!wider(tcode(t), s) || isbitfield(x->type)) && !isfloating(x->type);
  if (absorb || (s == kTyPointer && isleaf(x) && !(x->leaf & (kLMemory | kLSymbol)))) {
    x->type = t;
    x->flags |= kERetyped;
    return x;
  }
  return node;
}

ExprNode* tofloating(CpContext& ctx, ExprNode* node, ExprNode* x, TypeNode* t) {
  if (!isarith(x->type)) {
    err(ctx, CpMsg::invalidcastoperand);
    return node;
  }
  if (isfloatconst(x)) {
    x->type = t;
    return x;
  }
  if (isintconst(x)) {
    double d;
    auto u = static_cast<std::uint32_t>(x->value);
    switch (tcode(x->type)) {
      case kTyUChar: case kTyBits8: d = u & 0xFF; break;
      case kTyUShort: case kTyUInt: case kTyBits16: case kTyBitsInt: d = u & 0xFFFF; break;
      case kTyULong: case kTyBits32: d = u; break;
      default: d = x->value;
    }
    ExprNode* f = floatconst(ctx, d, t);
    f->leaf |= x->leaf & kLZeroDiv;
    f->line = x->line, f->column = x->column;
    return f;
  }
  return node;
}

}  // namespace

ExprNode* castop(CpContext& ctx, ExprNode* node) {
  if (!node || !node->left) return node;
  substitute(ctx, &node->left);
  ExprNode* x = node->left;
  TypeNode* t = plain(node->type);
  node->type = t;
  switch (t->code) {
    case kTyBool: {
      ExprNode* test = testexpr(ctx, &node->left);
      if (!test) {
        err(ctx, CpMsg::invalidcastoperand);
        return node;
      }
      if (tcode(test->type) != kTyBool) test->type = &ctx.builtin.uchar;
      return test;
    }
    case kTyFloat: case kTyDouble: return tofloating(ctx, node, x, t);
    case kTyStruct: case kTyUnion: case kTyArray: case kTyFunction:
      err(ctx, CpMsg::invalidcasttype);
      return node;
    case kTyVoid:
      if (tcode(x->type) == kTyVoid) {
        x->flags |= kERetyped;
        return x;
      }
      return node;
    case kTyPointer: return topointer(ctx, node, x, t);
    default: return tointeger(ctx, node, x, t);
  }
}

}  // namespace cp05
