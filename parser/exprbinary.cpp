// Binary and conditional operators: operand checks, the usual conversions as this compiler has
// them, pointer scaling, and the simplifications made while the tree is built: constant folding,
// comparisons decided by the operand's range, '&&'/'||' combinations of comparisons, and the
// algebraic rewrites that make an 8-bit target's work cheap (powers of two become shifts, full
// masks disappear, constants are gathered, constant offsets move into addresses). `testexpr`
// turns an expression into a condition. Every rewritten node goes through `binaryop` again.
//
// All 32-bit folding is defined for every input: division of the lowest value by -1 wraps,
// shift counts are taken modulo 32.
#include <cmath>

#include "parser/expr.h"

namespace cp05 {

namespace {

// ---- the arithmetic of the target ----------------------------------------------------------

bool isassignop(std::uint8_t op) { return op == kAssign || (op >= kAddAssign && op <= kOrAssign) || op == kInc || op == kDec; }

}  // namespace

std::int32_t fold(std::uint8_t op, std::int32_t a, std::int32_t b, bool isunsigned) {
  auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  switch (op) {
    case kPlus: return static_cast<std::int32_t>(ua + ub);
    case kMinus: return static_cast<std::int32_t>(ua - ub);
    case kStar: return static_cast<std::int32_t>(ua * ub);
    case kSlash:
      if (isunsigned) return static_cast<std::int32_t>(ua / ub);
      if (a == INT32_MIN && b == -1) return INT32_MIN;
      return a / b;
    case kPercent:
      if (isunsigned) return static_cast<std::int32_t>(ua % ub);
      if (b == -1) return 0;
      return a % b;
    case kShl: return static_cast<std::int32_t>(ua << (ub & 31));
    case kShr: return isunsigned ? static_cast<std::int32_t>(ua >> (ub & 31)) : a >> (ub & 31);
    case kAmp: return static_cast<std::int32_t>(ua & ub);
    case kCaret: return static_cast<std::int32_t>(ua ^ ub);
    case kBar: return static_cast<std::int32_t>(ua | ub);
    default: return 0;
  }
}

namespace {

bool ispoweroftwo(std::int32_t k, int& n) {
  auto u = static_cast<std::uint32_t>(k);
  if (u == 0 || (u & (u - 1))) return false;
  for (n = 0; (1u << n) != u; ++n) {}
  return true;
}

ExprNode* again(CpContext& ctx, std::uint8_t op, TypeNode* t, ExprNode* l, ExprNode* r) {
  return binaryop(ctx, newnode(ctx, op, t, l, r));
}

// -x in the type t of the node it stands for ('0 - x', 'x * -1'): x is converted to t before it
// is negated, since -x in x's own narrower type differs once widened ('0UL - 32768u').
ExprNode* negated(CpContext& ctx, ExprNode* x, TypeNode* t) {
  if (isintegral(t) && isintegral(x->type) && !sametype(ctx, promote(ctx, x->type, false), t)) x = convert(ctx, x, t);
  ExprNode* e = unaryop(ctx, newnode(ctx, kOpNegate, t, x));
  return sametype(ctx, e->type, t) ? e : convert(ctx, e, t);
}

ExprNode* notlvalue(CpContext& ctx, ExprNode* e, TypeNode* t) {
  e = convert(ctx, e, t);
  e->flags |= kENotLvalue;
  return e;
}

// A constant result that dropped the non-constant operand x: `value`, with x's side effects
// kept by ',' when there are any. It is marked not-an-lvalue, which also tells a constant
// expression that a non-constant operand was dropped. An arithmetic result keeps its operator's
// type t (0u % a is unsigned); a relation's result is an int.
ExprNode* decided(CpContext& ctx, ExprNode* x, std::int32_t value, TypeNode* t = nullptr) {
  ExprNode* k = intconst(ctx, value, t && !isfloating(t) ? t : &ctx.builtin.sint);
  k->flags |= kENotLvalue;
  if (!x || hasnoeffect(ctx, x)) return k;
  return newnode(ctx, kOpComma, k->type, x, k);
}

// A zero divisor is reported by the narrowing pass, at its operator, once the statement is
// known to be kept.
void markzero(ExprNode* k, const ExprNode* node) {
  k->leaf |= node->op == kPercent ? kLZeroMod : kLZeroDiv;
  k->line = node->line;
  k->column = node->column;
}

// ---- comparisons ---------------------------------------------------------------------------

std::uint8_t mirror(std::uint8_t op) {
  switch (op) {
    case kLt: return kGt;
    case kGt: return kLt;
    case kGe: return kLe;
    case kLe: return kGe;
    default: return op;
  }
}

bool comparevalues(std::uint8_t op, double a, double b) {
  switch (op) {
    case kLt: return a < b;
    case kGe: return a >= b;
    case kGt: return a > b;
    case kLe: return a <= b;
    case kEqEq: return a == b;
    default: return a != b;
  }
}

// The type the usual conversions compare x and k in, and whether it is unsigned.
TypeNode* commontype(CpContext& ctx, const ExprNode* x, const ExprNode* k) {
  return higher(promote(ctx, x->type, false), promote(ctx, k->type, false));
}
bool unsignedcompare(CpContext& ctx, const ExprNode* x, const ExprNode* k) { return isunsignedtype(commontype(ctx, x, k)); }

// Two integer constants compare as C does, each converted to the usual arithmetic type of the
// pair (-1 >= 0UL holds), so a folded comparison gives what the run-time one would, and #if
// gives what an enumerator or an array size of the same expression gives (with -sa: 32 bits,
// unsigned when either is).
bool compareconstants(CpContext& ctx, std::uint8_t op, const ExprNode* a, const ExprNode* b) {
  auto side = [&](const ExprNode* e) -> std::int64_t {
    std::uint8_t c = tcode(e->type);
    if (ctx.opt.sa) return e->value;
    if (c == kTyUShort || c == kTyUInt) return static_cast<std::uint32_t>(e->value) & 0xFFFF;
    if (isunsignedtype(e->type) || c == kTyPointer) return static_cast<std::uint32_t>(e->value);
    return e->value;
  };
  std::int64_t x = side(a), y = side(b);
  if (ctx.opt.sa) {
    if (isunsignedtype(a->type) || isunsignedtype(b->type) || ispointer(a->type) || ispointer(b->type))
      x = static_cast<std::uint32_t>(x), y = static_cast<std::uint32_t>(y);
  } else if (!ispointer(a->type) && !ispointer(b->type)) {
    if (TypeNode* common = commontype(ctx, a, b); isunsignedtype(common)) {
      std::uint64_t mask = maskof(bitwidth(ctx, common));
      x = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) & mask);
      y = static_cast<std::int64_t>(static_cast<std::uint64_t>(y) & mask);
    }
  }
  return comparevalues(op, static_cast<double>(x), static_cast<double>(y));
}

// The comparison of x with k decided by x's range: 0 or 1, or -1 when it is not.
// Both sides are compared in the higher of their promoted types: a signed x compared unsigned
// has its negative values wrapped to the top of the range, so nothing follows from its range.
int byrange(CpContext& ctx, std::uint8_t op, const ExprNode* x, const ExprNode* k) {
  int w = bitwidth(ctx, x->type);
  bool xunsigned = isunsignedtype(x->type) || tcode(x->type) == kTyBool;
  if (w >= 32 && !xunsigned && isunsignedtype(k->type) == xunsigned) return -1;
  if (unsignedcompare(ctx, x, k) && !xunsigned) return -1;
  std::int64_t r = cutto(k->value, k->type);
  if (unsignedcompare(ctx, x, k)) r = static_cast<std::uint32_t>(r) & maskof(bitwidth(ctx, commontype(ctx, x, k)));
  std::uint64_t m = maskof(w);
  if (r < 0 || (r == 0 && xunsigned)) {
    std::uint64_t mag = static_cast<std::uint64_t>(-r);
    m = xunsigned ? 0 : m / 2 + 1;
    switch (op) {
      case kLt: return m <= mag ? 0 : -1;
      case kGe: return m <= mag ? 1 : -1;
      case kGt: case kNe: return m < mag ? 1 : -1;
      default: return m < mag ? 0 : -1;
    }
  }
  auto v = static_cast<std::uint64_t>(r);
  if (!xunsigned) m /= 2;
  switch (op) {
    case kLt: case kNe: return m < v ? 1 : -1;
    case kGe: case kEqEq: return m < v ? 0 : -1;
    case kGt: return m <= v ? 0 : -1;
    default: return m <= v ? 1 : -1;
  }
}

ExprNode* comparewithconstant(CpContext& ctx, ExprNode* node, ExprNode* x, ExprNode* k, bool& done) {
  done = true;
  std::uint8_t& op = node->op;
  if ((tcode(x->type) == kTyBool || (isbitfield(x->type) && plain(x->type)->width == 1)) && k->value == 1) {
    k->value = 0;
    op = op == kLt || op == kNe ? kEqEq : op == kGe || op == kEqEq ? kNe : op == kGt ? kLt : kGe;
    return node;
  }
  // A comparison's value is 0 or 1: some tests of it are decided, its effects kept (a call in
  // (u <= f()) < 0U is made all the same).
  if (iscomparison(x) && k->value == 0) {
    if (op == kLt) return decided(ctx, x, 0);
    if (op == kGe) return decided(ctx, x, 1);
    if (op == kGt || op == kNe) return x;
    return negatetest(ctx, x);
  }
  if (iscomparison(x) && k->value == 1) {
    if (op == kLt || op == kNe) return negatetest(ctx, x);
    if (op == kGe || op == kEqEq) return x;
    return decided(ctx, x, op == kLe);
  }
  if (tcode(x->type) > 0x4B) return node;
  if (op == kGe && k->value == 1) op = kGt, k->value = 0;
  else if (op == kLt && k->value == 1 && isunsignedtype(x->type)) op = kEqEq, k->value = 0;
  else if (op == kLe && k->value == -1 && !isunsignedtype(k->type) && !unsignedcompare(ctx, x, k)) op = kLt, k->value = 0;
  int known = byrange(ctx, op, x, k);
  if (known < 0) {
    done = false;
    return node;
  }
  if (warningsenabled(ctx)) err(ctx, CpMsg::compareoutofrange);
  return decided(ctx, x, known);
}

ExprNode* compare(CpContext& ctx, ExprNode* node) {
  ExprNode*& l = node->left;
  ExprNode*& r = node->right;
  bool nullptrs = (ispointer(l->type) && isintconst(r) && r->value == 0) || (ispointer(r->type) && isintconst(l) && l->value == 0);
  if (!nullptrs && !assignable(ctx, l->type, r->type) && !assignable(ctx, r->type, l->type)) err(ctx, CpMsg::incompatiblecompare);
  node->type = &ctx.builtin.sint;
  if (isconstant(l) && !isconstant(r)) {
    std::swap(l, r);
    node->op = mirror(node->op);
  }
  if (isfloatconst(r) && isfloating(l->type) && floatvalue(r) == 0.0) r = intconst(ctx, 0, &ctx.builtin.sint);
  if (isconstant(l) && isconstant(r) && (isfloatconst(l) || isfloatconst(r))) {
    auto value = [](const ExprNode* e) { return isintconst(e) ? static_cast<double>(e->value) : floatvalue(e); };
    return intconst(ctx, comparevalues(node->op, value(l), value(r)), &ctx.builtin.sint);
  }
  // The address of an object, a function or a string is never null, and two addresses in one
  // object compare as their offsets do.
  auto symboladdress = [](const ExprNode* e) { return isaddrleaf(e) && (e->leaf & (kLSymbol | kLString)); };
  auto null = [](const ExprNode* e) { return (isintconst(e) || isconstaddr(e)) && e->value == 0; };
  if ((node->op == kEqEq || node->op == kNe) && ((symboladdress(l) && null(r)) || (null(l) && symboladdress(r))))
    return decided(ctx, nullptr, node->op == kNe);
  if (symboladdress(l) && symboladdress(r) && (l->leaf & kLSymbol) && (r->leaf & kLSymbol) && l->symbol == r->symbol)
    return decided(ctx, nullptr, comparevalues(node->op, l->value, r->value));
  bool rconst = isintconst(r) || isconstaddr(r);
  if (!rconst) {
    if (sameexpr(ctx, l, r, true)) return decided(ctx, nullptr, node->op == kLe || node->op == kGe || node->op == kEqEq);
  } else if (isintconst(l) || isconstaddr(l)) {
    return intconst(ctx, compareconstants(ctx, node->op, l, r), &ctx.builtin.sint);
  } else if (isintconst(r)) {
    bool done;
    ExprNode* e = comparewithconstant(ctx, node, l, r, done);
    if (done) return e;
    // A signed operand compared unsigned is converted, so that the comparison is made unsigned.
    if (isintegral(l->type) && !isunsignedtype(l->type) && unsignedcompare(ctx, l, r)) l = convert(ctx, l, commontype(ctx, l, r));
  }
  // Final step: a '?:' of two constants compared for equality, and 8-bit operands of mixed sign.
  if ((node->op == kEqEq || node->op == kNe) && isintconst(r) && l->op == kQuestion && isintconst(l->middle) &&
      isintconst(l->right)) {
    bool eq = node->op == kEqEq;
    // Each branch is taken in the '?:' type and then in the comparison's: a -1:int branch of
    // a '?:' with an unsigned branch equals 65535u.
    bool integral = isintegral(l->type) && isintegral(r->type);
    TypeNode* ct = integral ? commontype(ctx, l, r) : nullptr;
    auto seen = [&](const ExprNode* k, bool branch) {
      if (!integral) return k->value;
      return cutto(branch ? cutto(k->value, l->type) : k->value, ct);
    };
    std::int32_t middle = seen(l->middle, true), right = seen(l->right, true), value = seen(r, false);
    if (middle == right) return decided(ctx, l->left, (value == middle) == eq);
    if (value == middle) return eq ? l->left : negatetest(ctx, l->left);
    if (value != right) return intconst(ctx, eq ? 0 : 1, &ctx.builtin.sint);
    return eq ? negatetest(ctx, l->left) : l->left;
  }
  if (iscomparison(node) && !isintconst(r)) {
    std::uint8_t a = tcode(l->type), b = tcode(r->type);
    if ((a & 0xF0) == (b & 0xF0) && a < 0x20 && b < 0x20 && (a & 1) != (b & 1)) {
      l = convert(ctx, l, promote(ctx, l->type, false));
      r = convert(ctx, r, promote(ctx, r->type, false));
    }
  }
  return node;
}

// ---- '&&' and '||' -------------------------------------------------------------------------

// Two comparisons of the same operands joined: rows the left operator, columns the right, in
// the order '<' '>=' '>' '<=' '==' '!='. A byte with 0x40 set is that operator, else a constant.
constexpr std::uint8_t kLt_ = kLt, kGe_ = kGe, kGt_ = kGt, kLe_ = kLe, kEq_ = kEqEq, kNe_ = kNe;
constexpr std::uint8_t kAndTable[6][6] = {
    {kLt_, 0, 0, kLt_, 0, kLt_},
    {0, kGe_, kGt_, kEq_, kEq_, kGt_},
    {0, kGt_, kGt_, 0, 0, kGt_},
    {kLt_, kEq_, 0, kLe_, kEq_, kLt_},
    {0, kEq_, 0, kEq_, kEq_, 0},
    {kLt_, kGt_, kGt_, kLt_, 0, kNe_},
};
constexpr std::uint8_t kOrTable[6][6] = {
    {kLt_, 1, kNe_, kLe_, kLe_, kNe_},
    {1, kGe_, kGe_, 1, kGe_, 1},
    {kNe_, kGe_, kGt_, 1, kGe_, kNe_},
    {kLe_, 1, 1, kLe_, kLe_, 1},
    {kLe_, kGe_, kGe_, kLe_, kEq_, 1},
    {kNe_, 1, kNe_, 1, 1, kNe_},
};
static_assert(sizeof kAndTable == 36 && sizeof kOrTable == 36);
static_assert(kLt + 5 == kNe && (kLt & 0x40) && (kNe & 0x40));

ExprNode* logical(CpContext& ctx, ExprNode* node) {
  bool isand = node->op == kAndAnd;
  ExprNode* l = testexpr(ctx, &node->left);
  ExprNode* r = testexpr(ctx, &node->right);
  node->type = &ctx.builtin.sint;
  if (!l || !r) {
    err(ctx, CpMsg::invalidcondoperand);
    return node;
  }
  bool lc = isintconst(l), rc = isintconst(r);
  if (!lc && !rc) {
    if (sameexpr(ctx, l, r, true)) return l;
    if (iscomparison(l) && iscomparison(r) && sameexpr(ctx, l->left, r->left, true) && sameexpr(ctx, l->right, r->right, true)) {
      std::uint8_t v = (isand ? kAndTable : kOrTable)[l->op - kLt][r->op - kLt];
      if (!(v & 0x40)) return intconst(ctx, v, &ctx.builtin.sint);
      l->op = v;
      return l;
    }
    return node;
  }
  auto astest = [&](ExprNode* e) { return istest(e) ? e : again(ctx, kNe, &ctx.builtin.sint, e, intconst(ctx, 0, &ctx.builtin.sint)); };
  if (!lc) {
    bool c = r->value != 0;
    if (c != isand) return hasnoeffect(ctx, l) ? decided(ctx, nullptr, c) : node;
    return astest(l);
  }
  bool c = l->value != 0;
  if (!rc) return c != isand ? intconst(ctx, c, &ctx.builtin.sint) : astest(r);
  return intconst(ctx, isand ? (c && r->value) : (c || r->value), &ctx.builtin.sint);
}

// ---- '?:' ----------------------------------------------------------------------------------

ExprNode* conditional(CpContext& ctx, ExprNode* node) {
  if (!testexpr(ctx, &node->left)) err(ctx, CpMsg::invalidqtest);
  substitute(ctx, &node->middle);
  ExprNode* yes = node->middle;
  ExprNode* no = node->right;
  if (tcode(yes->type) == kTyArray || tcode(yes->type) == kTyFunction) decay(ctx, yes);
  TypeNode* a = promote(ctx, yes->type, false);
  TypeNode* b = promote(ctx, no->type, false);
  bool nullptrs = (ispointer(a) && isintconst(no) && no->value == 0) || (ispointer(b) && isintconst(yes) && yes->value == 0);
  if (!nullptrs && !assignable(ctx, a, b) && !assignable(ctx, b, a)) err(ctx, CpMsg::incompatibleoperands);
  ExprNode* c = node->left;
  if (isintconst(c)) {
    TypeNode* t = wider(tcode(b), tcode(a)) ? b : a;
    ExprNode* chosen = c->value ? yes : no;
    if (!isbitfield(chosen->type)) chosen = convert(ctx, chosen, t);
    return chosen;
  }
  node->type = higher(a, b);
  if (ispointer(a) && ispointer(b) && ((plain(a)->space ^ plain(b)->space) & (kSConst | kSVolatile)))
    node->type = pointerto(ctx, plain(a)->sub, static_cast<std::uint16_t>(plain(yes->type)->space | (plain(no->type)->space & (kSConst | kSVolatile))));
  return node;
}

// ---- pointers ------------------------------------------------------------------------------

std::int32_t pointedsize(CpContext& ctx, const TypeNode* p) {
  const TypeNode* to = plain(const_cast<TypeNode*>(p))->sub;
  return to ? typesize(ctx, to, true) : 1;
}

// The address leaf a pointer expression starts from, followed down through '+' nodes.
ExprNode* baseleaf(ExprNode* e) {
  while (e && e->op == kPlus) e = e->left;
  return isaddrleaf(e) ? e : nullptr;
}

// A constant address whose value moved changes space: tiny only while it stays in 0..255.
void respace(CpContext& ctx, ExprNode* leaf) {
  if (!isconstaddr(leaf)) return;
  TypeNode* p = plain(leaf->type);
  auto u = static_cast<std::uint32_t>(leaf->value);
  if ((p->space & kSMemory) == kSTiny && u > 255) leaf->type = pointerto(ctx, p->sub, static_cast<std::uint16_t>(p->space & ~kSMemory));
  else if (!(p->space & kSMemory) && u >= 1 && u <= 255) leaf->type = pointerto(ctx, p->sub, static_cast<std::uint16_t>(p->space | kSTiny));
}

ExprNode* pointerop(CpContext& ctx, ExprNode* node) {
  std::uint8_t op = node->op;
  ExprNode*& l = node->left;
  ExprNode*& r = node->right;
  if (ispointer(l->type)) {
    TypeNode* lp = plain(l->type);
    if (lp->sub && lp->sub->code == kTyVoid) err(ctx, CpMsg::invalidvoidptr);
    if (op == kMinus && ispointer(r->type)) {
      if (!sametype(ctx, lp->sub, plain(r->type)->sub)) err(ctx, CpMsg::invalidptrtypes);
      bool far = (lp->space & kSMemory) == kSFar || (plain(r->type)->space & kSMemory) == kSFar;
      node->type = far ? &ctx.builtin.slong : &ctx.builtin.sint;
      ExprNode* diff = node;
      if (isaddrleaf(l) && isaddrleaf(r) && (l->leaf & kLSymbol) && (r->leaf & kLSymbol) && l->symbol == r->symbol)
        diff = intconst(ctx, wrapadd(l->value, wrapneg(r->value)), node->type);
      std::int32_t s = pointedsize(ctx, lp);
      if (s > 1) return again(ctx, kSlash, node->type, diff, intconst(ctx, s, node->type));
      return diff;
    }
    if (op == kPlus || op == kMinus) {
      if (tcode(r->type) > 0x4B) err(ctx, CpMsg::invalidptroperand);
      node->type = l->type;
    } else {
      err(ctx, CpMsg::invalidptrop);
      node->type = l->type;
      return node;
    }
  } else {
    if (op != kPlus) {
      err(ctx, CpMsg::invalidptrop);
      node->type = r->type;
      return node;
    }
    TypeNode* rp = plain(r->type);
    if (rp->sub && rp->sub->code == kTyVoid) err(ctx, CpMsg::invalidvoidptr);
    if (tcode(l->type) > 0x4B) err(ctx, CpMsg::invalidptroperand);
    std::swap(l, r);
    node->type = l->type;
  }
  std::int32_t s = pointedsize(ctx, l->type);
  if (isintconst(r)) {
    std::int32_t offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(r->value) * static_cast<std::uint32_t>(s));
    if (offset == 0) {
      l->flags |= kENotLvalue;
      return l;
    }
    if (ExprNode* base = baseleaf(l)) {
      base->value = wrapadd(base->value, op == kMinus ? wrapneg(offset) : offset);
      respace(ctx, base);
      if (base == l) l->flags |= kENotLvalue;
      return l;
    }
    r->value = offset;
    return node;
  }
  if (s > 1) r = again(ctx, kStar, r->type, r, intconst(ctx, s, r->type));
  // A constant part of the index moves into the address: 'a + (j + 2)' is '(a + 2) + j'.
  ExprNode* base = baseleaf(l);
  if (base && !(base->symbol && base->symbol->kind == kKParam && isrecordtype(plain(base->type)->sub)) &&
      (r->op == kPlus || r->op == kMinus) && isintconst(r->right) && !(r->flags & kERetyped) &&
      (!(base->leaf & kLShortArray) || bitwidth(ctx, r->left->type) == 8)) {
    std::int32_t k = r->op == op ? r->right->value : wrapneg(r->right->value);
    base->value = wrapadd(base->value, k);
    r = r->left;
  } else if (base && r->op == kOpCast && r->left && bitwidth(ctx, r->left->type) < 16 && isintegral(r->left->type)) {
    r = r->left;
  }
  // A far pointer indexed by a scaled unsigned char: the index is an unsigned int.
  if (op == kPlus && (plain(l->type)->space & kSMemory) == kSFar && tcode(r->type) == kTyInt && (r->op == kStar || r->op == kShl) &&
      isintconst(r->right) && r->right->value > 0 && tcode(r->left->type) == kTyUChar)
    r->type = &ctx.builtin.uint;
  return node;
}

// ---- rewrites of arithmetic ----------------------------------------------------------------

bool isnot(const ExprNode* e, const ExprNode* x, CpContext& ctx) { return e->op == kTilde && sameexpr(ctx, e->left, x, false); }

// The algebraic rewrites tried before folding; null when none applies.
ExprNode* rewrite(CpContext& ctx, ExprNode* node) {
  std::uint8_t op = node->op;
  ExprNode* l = node->left;
  ExprNode* r = node->right;
  TypeNode* t = node->type;
  // A complement cut to fewer bits than the node's (a cast to unsigned char absorbed into it)
  // is not the complement made in the node's type: x | (unsigned char)~x of an int x is 255
  // (x & (unsigned char)~x is still 0), and (unsigned char)~a & (unsigned char)~b is not ~(a | b).
  auto whole = [&](const ExprNode* e) { return op == kAmp || bitwidth(ctx, e->type) >= bitwidth(ctx, t); };
  if ((op == kAmp || op == kBar) && ((isnot(l, r, ctx) && whole(l)) || (isnot(r, l, ctx) && whole(r))) && hasnoeffect(ctx, l) && hasnoeffect(ctx, r))
    return intconst(ctx, op == kAmp ? 0 : -1, t);
  if ((op == kAmp || op == kBar) && l->op == kTilde && r->op == kTilde && bitwidth(ctx, l->type) >= bitwidth(ctx, t) &&
      bitwidth(ctx, r->type) >= bitwidth(ctx, t))
    return unaryop(ctx, newnode(ctx, kTilde, t, again(ctx, op == kAmp ? kBar : kAmp, t, l->left, r->left)));
  // '-a + -b' is '-(a + b)' and '-a * -b' is 'a * b' when both negations are made in the node's
  // type, as the arithmetic wraps. A quotient of negations is not the quotient of the operands:
  // unsigned, nor signed where a negation wraps (-a / -3 of an int a -32768 is 10922, a / 3 is
  // -10922).
  bool negations = l->op == kOpNegate && r->op == kOpNegate && sametype(ctx, l->type, t) && sametype(ctx, r->type, t);
  if ((op == kPlus || op == kMinus) && negations) return negated(ctx, again(ctx, op, t, l->left, r->left), t);
  if (op == kStar && negations) return again(ctx, op, t, l->left, r->left);
  if (op == kMinus && isintconst(l) && l->value == 1 &&
      (tcode(r->type) == kTyBool || (isbitfield(r->type) && plain(r->type)->width == 1)))
    return again(ctx, kCaret, t, r, intconst(ctx, 1, t));
  // A common factor: '(a * b) + (a * c)' is 'a * (b + c)'.
  std::uint8_t inner = (op == kPlus || op == kMinus) ? kStar : (op == kBar || op == kCaret) ? kAmp : op == kAmp ? kBar : 0;
  if (inner && l->op == inner && r->op == inner && !sameexpr(ctx, l, r, false)) {
    ExprNode* pairs[4][3] = {{l->left, l->right, r->right}, {l->left, l->right, r->left},
                             {l->right, l->left, r->right}, {l->right, l->left, r->left}};
    for (int i = 0; i < 4; ++i) {
      ExprNode* common = pairs[i][0];
      ExprNode* other = (i % 2 == 0) ? r->left : r->right;
      if (!sameexpr(ctx, common, other, true)) continue;
      ExprNode* sum = again(ctx, op, t, pairs[i][1], pairs[i][2]);
      return again(ctx, inner, t, common, sum);
    }
  }
  if ((op == kAmp || op == kBar || op == kCaret) && (l->op == kShl || l->op == kShr) && l->op == r->op &&
      isintconst(l->right) && isintconst(r->right) && l->right->value == r->right->value)
    return again(ctx, l->op, t, again(ctx, op, t, l->left, r->left), l->right);
  return nullptr;
}

// Both operands integer constants.
ExprNode* foldconstants(CpContext& ctx, ExprNode* node) {
  ExprNode* l = node->left;
  ExprNode* r = node->right;
  TypeNode* t = node->type;
  std::uint8_t op = node->op;
  bool shift = op == kShl || op == kShr;
  truncconst(ctx, l, t);
  truncconst(ctx, r, shift ? &ctx.builtin.uchar : t);
  if ((op == kSlash || op == kPercent) && r->value == 0) {
    markzero(r, node);
    return node;
  }
  bool isunsigned = isunsignedtype(t);
  ExprNode* k = intconst(ctx, fold(op, l->value, r->value, isunsigned), t);
  truncconst(ctx, k, t);
  return k;
}

// Whether converting an integer of type `from` to `to` keeps every value: a cast that cuts or
// changes the sign ((unsigned char)x | x is not (unsigned char)x) is not the operand itself.
bool keepsvalue(CpContext& ctx, const TypeNode* from, const TypeNode* to) {
  if (!isintegral(from) || !isintegral(to)) return true;
  int wf = bitwidth(ctx, from), wt = bitwidth(ctx, to);
  bool uf = isunsignedtype(from), ut = isunsignedtype(to);
  return uf == ut ? wt >= wf : uf && wt > wf;
}

// Integer operators with a constant right operand k and a non-constant x.
ExprNode* byconstant(CpContext& ctx, ExprNode* node) {
  std::uint8_t op = node->op;
  ExprNode* x = node->left;
  ExprNode* kn = node->right;
  std::int32_t k = kn->value;
  TypeNode* t = node->type;
  bool nodeunsigned = isunsignedtype(t);
  if (x->op == kQuestion && isintconst(x->middle) && isintconst(x->right)) {
    // Each branch takes the conditional's type first, then the operator's: (u ? -40 : 65535u)
    // / -5L divides 65496, not -40.
    for (ExprNode* branch : {x->middle, x->right}) {
      truncconst(ctx, branch, x->type);
      branch->type = x->type;
      truncconst(ctx, branch, t);
    }
    truncconst(ctx, kn, t);
    if ((op == kSlash || op == kPercent) && kn->value == 0) {
      markzero(kn, node);
      return node;
    }
    bool isunsigned = op == kShr ? isunsignedtype(x->type) : nodeunsigned;
    for (ExprNode* branch : {x->middle, x->right}) {
      branch->value = cutto(fold(op, branch->value, kn->value, isunsigned), t);
      branch->type = t;
    }
    x->type = t;
    return x;
  }
  if (k == 0) {
    switch (op) {
      case kSlash: case kPercent: markzero(kn, node); return node;
      case kStar: case kAmp: return decided(ctx, x, 0, t);
      case kShl: case kShr: case kCaret: case kBar: case kPlus: case kMinus: return notlvalue(ctx, x, t);
    }
  }
  if ((op == kPlus || op == kMinus) && x->op == kMinus && isintconst(x->left) && sametype(ctx, x->type, t)) {
    x->left->value = fold(op, x->left->value, k, nodeunsigned);
    if (x->left->value == 0) return negated(ctx, x->right, t);
    return x;
  }
  if (k == 1) {
    if (op == kSlash || op == kStar) return notlvalue(ctx, x, t);
    if (op == kPercent) return decided(ctx, x, 0, t);
  }
  if (k == -1) {
    if ((op == kSlash && !nodeunsigned) || op == kStar) return negated(ctx, x, t);
    if (op == kCaret) return unaryop(ctx, newnode(ctx, kTilde, t, convert(ctx, x, t)));
    // All ones of the operator's type (u | -1 is 65535u), x still evaluated for its effects.
    if (op == kBar) return decided(ctx, x, cutto(-1, t), t);
    if (op == kAmp) return notlvalue(ctx, x, t);
  }
  if (!isintegral(x->type)) return nullptr;
  bool xunsigned = isunsignedtype(x->type);
  int n;
  if (ispoweroftwo(k, n)) {
    // A shift takes its left operand's promoted type: x is converted to the node's type first.
    ExprNode* wide = sametype(ctx, promote(ctx, x->type, false), t) ? x : convert(ctx, x, t);
    if (op == kStar) return again(ctx, kShl, t, wide, intconst(ctx, n, t));
    if (op == kSlash && (xunsigned || nodeunsigned)) return again(ctx, kShr, t, wide, intconst(ctx, n, t));
    if (op == kPercent && (xunsigned || nodeunsigned)) return again(ctx, kAmp, t, x, intconst(ctx, wrapadd(k, -1), t));
  }
  int w = bitwidth(ctx, x->type);
  std::uint32_t mask = maskof(w);
  auto uk = static_cast<std::uint32_t>(k);
  bool covers = (uk & mask) == mask;
  bool samesize = typesize(ctx, plain(x->type), true) == typesize(ctx, plain(t), true) && !isbitfield(x->type);
  if (op == kShl && k >= 8 * typesize(ctx, promote(ctx, x->type, false), true)) return decided(ctx, x, 0, t);
  if (op == kShr && xunsigned && k >= w) return decided(ctx, x, 0, t);
  if (op == kCaret && covers && ((w == 16 && tcode(t) < 0x40) || w == 32) && (samesize || (xunsigned && !(uk & ~mask))))
    return unaryop(ctx, newnode(ctx, kTilde, t, convert(ctx, x, t)));
  if (op == kBar && covers && (samesize || (xunsigned && !(uk & ~mask)))) return decided(ctx, x, cutto(static_cast<std::int32_t>(mask), t), t);
  if (op == kAmp && covers && (samesize || xunsigned)) return notlvalue(ctx, x, t);
  if (op == kAmp && isbitfield(x->type) && ispoweroftwo(wrapadd(k, 1), n)) {
    if (uk < mask) {
      TypeNode* narrow = ctx.types.make(tcode(x->type), nullptr);
      narrow->bitoffset = plain(x->type)->bitoffset;
      narrow->width = static_cast<std::uint8_t>(n);
      x->type = narrow;
    }
    x->flags |= kENotLvalue;
    // A field narrowed below 16 bits promotes to int: the operator's unsigned type is kept.
    if (!sametype(ctx, promote(ctx, x->type, false), t)) return notlvalue(ctx, x, t);
    return x;
  }
  return nullptr;
}

// A single operand left by gathering: its constant raised, converted to the node type.
ExprNode* gathered(CpContext& ctx, ExprNode* y, TypeNode* t) { return notlvalue(ctx, y, t); }

// Constants gathered into one place: '(y + 1) + 2' is 'y + 3', '(y << 2) << 3' is 'y << 5'.
ExprNode* gather(CpContext& ctx, ExprNode* node) {
  std::uint8_t op = node->op;
  ExprNode* x = node->left;
  std::int32_t k = node->right->value;
  TypeNode* t = node->type;
  if (!x->left || !x->right || !isintconst(x->right) || x->op == kQuestion) return nullptr;
  ExprNode* y = x->left;
  std::int32_t big = x->right->value;
  bool same = sametype(ctx, x->type, t);
  bool isunsigned = isunsignedtype(t);
  // An unsigned quotient of the constants is taken unsigned: 4294967295UL is not -1.
  std::uint32_t mask = static_cast<std::uint32_t>(maskof(bitwidth(ctx, t)));
  std::uint32_t ubig = static_cast<std::uint32_t>(big) & mask, uk = static_cast<std::uint32_t>(k) & mask;
  bool divides = isunsigned ? uk != 0 && ubig % uk == 0 : k != 0 && !(big == INT32_MIN && k == -1) && big % k == 0;
  // '(y * K) / k' is 'y * (K / k)' only while the product keeps every bit: in the node's own
  // type (no narrowing cast between the two), and, unsigned, where y's range keeps y * K from
  // wrapping ((unsigned char)(u * 9) / 3 of u 116 is 6, and (u * 9) / 3 of u 10000 is 8154).
  bool keeps = same && (!isunsigned || (isunsignedtype(y->type) && bitwidth(ctx, y->type) < bitwidth(ctx, t) &&
                                        std::uint64_t{maskof(bitwidth(ctx, y->type))} * ubig <= mask));
  if (op == kSlash && x->op == kStar && divides && keeps) {
    std::int32_t q = isunsigned ? static_cast<std::int32_t>(ubig / uk) : big / k;
    if (q == 1) return gathered(ctx, y, t);
    return again(ctx, kStar, t, y, intconst(ctx, q, t));
  }
  // '/' gathers only when the product of the two constants fits the node's type; '*' only on
  // signed types.
  if ((op == kSlash || (op == kStar && !isunsigned)) && x->op == op && same) {
    std::int64_t product = isunsigned ? static_cast<std::int64_t>(static_cast<std::uint32_t>(big)) * static_cast<std::uint32_t>(k)
                                      : static_cast<std::int64_t>(big) * k;
    bool fits = isunsigned ? product >= 0 && static_cast<std::uint64_t>(product) <= maskof(bitwidth(ctx, t))
                           : product >= INT32_MIN && product <= INT32_MAX &&
                                 cutto(static_cast<std::int32_t>(product), t) == product;
    if (op == kStar) product = cutto(static_cast<std::int32_t>(static_cast<std::uint32_t>(big) * static_cast<std::uint32_t>(k)), t), fits = true;
    if (!fits) return nullptr;
    return again(ctx, op, t, y, intconst(ctx, static_cast<std::int32_t>(product), t));
  }
  if (op == kStar && same && (x->op == kPlus || x->op == kMinus))
    return again(ctx, x->op, t, again(ctx, kStar, t, convert(ctx, y, t), intconst(ctx, k, t)), intconst(ctx, fold(kStar, big, k, isunsigned), t));
  // Counts add only when the inner shift has the node's type: a narrowing or retyping cast
  // between the two drops or keeps bits the merged shift would not.
  if ((op == kShl || op == kShr) && x->op == op && same) {
    std::int64_t total = static_cast<std::int64_t>(static_cast<std::uint32_t>(big)) + static_cast<std::uint32_t>(k);
    // Two counts that each fit but together pass the width: every bit is shifted out (a
    // signed value keeps its sign in every bit).
    int width = bitwidth(ctx, t);
    if (total >= width && static_cast<std::uint32_t>(big) < static_cast<std::uint32_t>(width) && static_cast<std::uint32_t>(k) < static_cast<std::uint32_t>(width)) {
      if (op == kShl || isunsignedtype(t)) return decided(ctx, y, 0, t);
      total = width - 1;
    }
    return again(ctx, op, t, y, intconst(ctx, static_cast<std::int32_t>(std::min<std::int64_t>(total, 255)), node->right->type));
  }
  if (op == kShl && same && (x->op == kPlus || x->op == kMinus))
    return again(ctx, x->op, t, again(ctx, kShl, t, convert(ctx, y, t), intconst(ctx, k, t)), intconst(ctx, fold(kShl, big, k, isunsigned), t));
  if ((op == kPlus || op == kMinus) && same && (x->op == kPlus || x->op == kMinus)) {
    std::int32_t merged = fold(op == x->op ? kPlus : kMinus, big, k, isunsigned);
    merged = cutto(merged, t);
    if (merged == 0) return gathered(ctx, y, t);
    std::uint8_t outer = x->op;
    if (merged < 0 && merged != INT32_MIN) {
      outer = outer == kPlus ? kMinus : kPlus;
      merged = -merged;
    }
    // y in the sum's type: a cast absorbed into the inner sum ((int)(u - 2) + 5 of an unsigned
    // u) leaves y of another signedness, and the new sum would take y's.
    return again(ctx, outer, t, convert(ctx, y, t), intconst(ctx, merged, t));
  }
  if (op == kAmp && x->op == kShr && isintegral(y->type)) {
    int diff = bitwidth(ctx, y->type) - big;
    if (diff < 1) return nullptr;
    std::uint32_t m = maskof(diff);
    auto uk = static_cast<std::uint32_t>(k);
    if (uk > m && !(uk & m) && isunsignedtype(y->type)) return decided(ctx, x, 0, t);
    if (uk <= m) {
      x->left = convert(ctx, y, builtintype(ctx, static_cast<std::uint8_t>((tcode(y->type) & 0xF0) | 1)));
      // The mask dropped, the shift itself is made unsigned: the code generator shifts in the
      // node's class ((int)u >> 14 & 3 of u 0xEE90 gave -1).
      if (uk == m) {
        x->type = x->left->type;
        return notlvalue(ctx, x, t);
      }
      std::uint64_t shifted = static_cast<std::uint64_t>(uk) << (static_cast<std::uint32_t>(big) & 31);
      if (shifted >= 1 && shifted <= 255) {
        x->type = &ctx.builtin.uchar;
        node->right->type = &ctx.builtin.uchar;
        node->type = &ctx.builtin.uchar;
        return convert(ctx, node, t);
      }
    }
  }
  return nullptr;
}

// 'K - (y + c)' is '(K - c) - y'; 'K - (c - y)' is 'y + (K - c)'; 'K - (y - c)' is '(K + c) - y'.
ExprNode* constantminus(CpContext& ctx, ExprNode* node) {
  ExprNode* s = node->right;
  TypeNode* t = node->type;
  std::int32_t big = node->left->value;
  bool isunsigned = isunsignedtype(t);
  // A narrower inner sum wraps in its own width (a cast to unsigned char absorbed into it):
  // its constant cannot move out.
  if (typesize(ctx, plain(s->type), true) != typesize(ctx, plain(t), true)) return nullptr;
  // y in the sum's type: a cast absorbed into the inner sum ((short)(ul + 3L)) leaves y wider
  // or of another signedness, and the new difference would take y's, no longer cut.
  auto insum = [&](ExprNode* y) {
    return isintegral(y->type) && !sametype(ctx, promote(ctx, y->type, false), t) ? convert(ctx, y, t) : y;
  };
  ExprNode* e = nullptr;
  if ((s->op == kPlus || s->op == kMinus) && isintconst(s->right)) {
    std::int32_t k2 = cutto(fold(s->op == kPlus ? kMinus : kPlus, big, s->right->value, isunsigned), t);
    e = k2 == 0 ? negated(ctx, s->left, t) : again(ctx, kMinus, t, intconst(ctx, k2, t), insum(s->left));
  } else if (s->op == kMinus && isintconst(s->left)) {
    std::int32_t k2 = cutto(fold(kMinus, big, s->left->value, isunsigned), t);
    e = k2 == 0 ? convert(ctx, s->right, t) : again(ctx, kPlus, t, insum(s->right), intconst(ctx, k2, t));
  }
  if (e) e->flags |= kENotLvalue;
  return e;
}

ExprNode* shiftop(CpContext& ctx, ExprNode* node) {
  ExprNode*& r = node->right;
  node->type = promote(ctx, node->left->type, false);
  if (tcode(r->type) > 0x4F) err(ctx, CpMsg::invalidshiftcount);
  if (!isintconst(r) && (tcode(r->type) == kTyLong || tcode(r->type) == kTyULong)) r = convert(ctx, r, &ctx.builtin.sint);
  if (isintconst(r) && (r->value < 0 || r->value >= 8 * typesize(ctx, plain(node->type), true)))
    err(ctx, CpMsg::shiftoutofrange);
  return nullptr;
}

ExprNode* arithmetic(CpContext& ctx, ExprNode* node) {
  std::uint8_t op = node->op;
  if (op == kShl || op == kShr) {
    shiftop(ctx, node);
  } else {
    node->type = higher(promote(ctx, node->left->type, false), promote(ctx, node->right->type, false));
  }
  ExprNode*& l = node->left;
  ExprNode*& r = node->right;
  TypeNode* t = node->type;
  if (isfloating(t)) {
    if ((op & 31) > 4) {
      err(ctx, CpMsg::invalidfloatop);
      return node;
    }
    if (op == kSlash && isconstant(r) && floatvalue(r) == 0.0) {
      markzero(r, node);
      return node;
    }
    if (isconstant(l) && isconstant(r)) {
      double a = floatvalue(l), b = floatvalue(r);
      double v = op == kPlus ? a + b : op == kMinus ? a - b : op == kStar ? a * b : a / b;
      return floatconst(ctx, v, t);
    }
  }
  if (op == kPlus || op == kStar || op == kAmp || op == kCaret || op == kBar) {
    if ((isconstant(l) && !isintconst(r)) || (isleaf(l) && !isleaf(r))) std::swap(l, r);
  }
  if (isintconst(l) && isintconst(r)) return foldconstants(ctx, node);
  if (ExprNode* e = rewrite(ctx, node)) return e;
  if (!isfloating(t) || isintconst(r)) {
    if (!isintconst(r)) {
      if (isintconst(l) && l->value == 0) {
        if (op == kSlash || op == kPercent) return decided(ctx, r, 0, t);
        if (op == kMinus) return negated(ctx, r, t);
      }
      ExprNode* lx = l->op == kOpCast ? l->left : l;
      if (!isintconst(l) && sameexpr(ctx, lx, r, false) && (lx == l || keepsvalue(ctx, lx->type, l->type))) {
        switch (op) {
          case kSlash: case kMinus: case kPercent: case kCaret: {
            ExprNode* k = decided(ctx, nullptr, op == kSlash);
            if (!isfloating(t)) k->type = t;
            return k;
          }
          case kBar: case kAmp: return convert(ctx, l, t);
          case kPlus:
            if (isintegral(t)) return again(ctx, kShl, t, l, intconst(ctx, 1, t));
        }
      }
      if (op == kMinus && isintconst(l) && !isfloating(t)) {
        if (ExprNode* e = constantminus(ctx, node)) return e;
      }
    } else if (!isfloating(t)) {
      if (ExprNode* e = byconstant(ctx, node)) return e;
      if (ExprNode* e = gather(ctx, node)) return e;
    }
  }
  if (isfloating(l->type) && isintconst(r)) r = castop(ctx, newnode(ctx, kOpCast, l->type, r));
  return node;
}

// The assignment that 'a = b = 0' leaves is split into 'b = 0, a = 0'.
ExprNode* splitzero(CpContext& ctx, ExprNode* e) {
  if (!e || e->op != kAssign) return e;
  ExprNode* v = e->right;
  while (v && v->op == kOpComma) v = v->right;
  if (!v || v->op != kAssign || !isintconst(v->right) || v->right->value != 0) return e;
  ExprNode* target = e->left;
  ExprNode* inner = e->right;
  ExprNode* second = newnode(ctx, kAssign, target->type, target, intconst(ctx, 0, target->type));
  if (!ctx.opt.cp) {
    if (ctx.expr.questiondepth > 0) forgetvalues(ctx);
    else recordvalue(ctx, target, second->right, kAssign);
  }
  e->op = kOpComma;
  e->left = inner;
  e->right = second;
  e->type = target->type;
  return e;
}

}  // namespace

ExprNode* negatetest(CpContext& ctx, ExprNode* e) {
  if (!e) return e;
  if (isintconst(e)) return intconst(ctx, e->value == 0, &ctx.builtin.sint);
  switch (e->op) {
    case kLt: e->op = kGe; return e;
    case kGe: e->op = kLt; return e;
    case kGt: e->op = kLe; return e;
    case kLe: e->op = kGt; return e;
    case kEqEq: e->op = kNe; return e;
    case kNe: e->op = kEqEq; return e;
    case kAndAnd: case kOrOr:
      e->op = e->op == kAndAnd ? kOrOr : kAndAnd;
      e->left = negatetest(ctx, e->left);
      e->right = negatetest(ctx, e->right);
      return e;
    case kOpComma: e->right = negatetest(ctx, e->right); return e;
    default: return newnode(ctx, kEqEq, &ctx.builtin.sint, e, intconst(ctx, 0, &ctx.builtin.sint));
  }
}

ExprNode* binaryop(CpContext& ctx, ExprNode* node) {
  if (!node || !node->left || !node->right) return node;
  std::uint8_t op = node->op;
  if (isassignop(op)) return splitzero(ctx, assignop(ctx, node));
  substitute(ctx, &node->left);
  substitute(ctx, &node->right);
  ExprNode*& l = node->left;
  ExprNode*& r = node->right;
  bool question = op == kQuestion;
  if (tcode(l->type) == kTyVoid || (!question && tcode(r->type) == kTyVoid)) err(ctx, CpMsg::illegalvoidop);
  if (isrecordtype(l->type) || (!question && isrecordtype(r->type))) {
    err(ctx, CpMsg::incompatiblerecordop);
    node->type = l->type;
    return node;
  }
  for (ExprNode* e : {l, r})
    if (tcode(e->type) == kTyArray || tcode(e->type) == kTyFunction) decay(ctx, e);
  if (iscomparison(node)) return compare(ctx, node);
  if (question) return conditional(ctx, node);
  if (op == kAndAnd || op == kOrOr) return logical(ctx, node);
  if (op == kOpComma) return node;
  if (ispointer(l->type) || ispointer(r->type)) return pointerop(ctx, node);
  return arithmetic(ctx, node);
}

ExprNode* testexpr(CpContext& ctx, ExprNode** slot) {
  ExprNode* top = *slot;
  if (!top) return nullptr;
  std::uint8_t c = tcode(top->type);
  if (!(c == kTyPointer || c < 0x5D || c == kTyArray || c == kTyFunction)) return nullptr;
  while ((*slot)->op == kOpComma) {
    (*slot)->type = &ctx.builtin.sint;
    slot = &(*slot)->right;
  }
  ExprNode* e = *slot;
  if (tcode(e->type) == kTyArray || tcode(e->type) == kTyFunction) decay(ctx, e);
  if (e->op == kQuestion && isintconst(e->middle) && isintconst(e->right)) {
    if (e->middle->value != 0 && e->right->value == 0) e = e->left;
    else if (e->middle->value == 0 && e->right->value != 0) e = negatetest(ctx, e->left);
  }
  if (!istest(e) && !isintconst(e)) {
    if (warningsenabled(ctx) && e->op == kAssign && isintconst(e->right)) err(ctx, CpMsg::constassignintest);
    e = binaryop(ctx, newnode(ctx, kNe, &ctx.builtin.sint, e, intconst(ctx, 0, &ctx.builtin.sint)));
  } else if (isintconst(e)) {
    e = intconst(ctx, e->value != 0, &ctx.builtin.sint);
  }
  // A single bit tested through a shift: '((y & M) >> n) == 0' is '(y & M) == 0'.
  if ((e->op == kEqEq || e->op == kNe) && isintconst(e->right) && (e->right->value == 0 || e->right->value == 1) &&
      e->left->op == kShr && isintconst(e->left->right) && e->left->left->op == kAmp && isintconst(e->left->left->right)) {
    auto m = static_cast<std::uint32_t>(e->left->left->right->value);
    std::uint32_t n = static_cast<std::uint32_t>(e->left->right->value) & 31;
    if (!(m & maskof(static_cast<int>(n)))) {
      if (e->right->value == 0) {
        e->left = e->left->left;
      } else if ((m >> n) == 1) {
        e->left = e->left->left;
        e->right->value = 0;
        e->op = e->op == kEqEq ? kNe : kEqEq;
      }
    }
  }
  *slot = e;
  return top->op == kOpComma ? top : e;
}

}  // namespace cp05
