// The narrowing pass. The target is an 8-bit machine and C computes in `int` or wider, so
// every expression is walked top-down with the narrowest integer type in which its value is
// needed (the target code: 0x10/0x11 a byte, 0x20/0x21 and 0x30/0x31 two bytes, 0x40/0x41
// four, 0 the whole value). An operator whose low bytes cannot depend on the wider
// computation is retyped to that width, and a read of a wide object or of a bit-field in a
// wide unit reads only the bytes it needs (the target is big-endian: the low byte of a word
// lies at offset 1, of a long at offset 3). Nothing is ever widened.
//
// On the way it reports the divisions by a constant zero that the expression parser marked,
// folds `strlen` of a string literal (for a `strlen` declared inline without a body), and
// refuses a call of an inline function that was not expanded.
//
// Volatile objects are always read whole: a device register may act on every byte read.
#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

// Bit 0 of the node flags: a node whose type was set on purpose (a cast absorbed, a call
// argument) is never retyped.
constexpr std::uint8_t kKeepType = kERetyped;

class Narrowing {
 public:
  explicit Narrowing(CpContext& ctx) : ctx_(ctx) {}
  void fold(ExprNode*& e, std::uint8_t t);

 private:
  void leaf(ExprNode*& e, std::uint8_t t);
  void assignment(ExprNode* e, std::uint8_t t);
  void conversion(ExprNode*& e, std::uint8_t t);
  void call(ExprNode*& e);
  void indirection(ExprNode* e, std::uint8_t t);
  bool shortshift(ExprNode*& e, std::uint8_t t);
  void shift(ExprNode*& e, std::uint8_t t);
  void bitwise(ExprNode* e, std::uint8_t t);
  void maskcompare(ExprNode* e);
  void comparison(ExprNode* e, std::uint8_t t);
  void arithmetic(ExprNode* e, std::uint8_t t);
  void narrownode(ExprNode* e, std::uint8_t code);
  TypeNode* bitfieldunit(TypeNode* t, std::uint8_t code, int offset);
  bool narrowunit(ExprNode* e, std::int32_t& extra);
  void addoffset(ExprNode*& slot, std::int32_t n);
  void children(ExprNode* e);

  CpContext& ctx_;
};

bool keeps(const ExprNode* e) { return e->flags & kKeepType; }
bool isvolatile(const Symbol* s) { return s && (s->space & kSVolatile); }
bool isregister(const Symbol* s) { return s && (s->kind == kKRegister || s->kind == kKRegParam); }

// A read of an object in memory (not an address, a string or a floating constant).
bool ismemoryread(const ExprNode* e) { return isleaf(e) && (e->leaf & kLMemory) && !(e->leaf & kLString); }
// A memory read that may read fewer bytes: not volatile, not in a register.
bool isplainread(const ExprNode* e) {
  if (!ismemoryread(e)) return false;
  const Symbol* s = (e->leaf & kLSymbol) ? e->symbol : nullptr;
  return !isvolatile(s) && !isregister(s);
}

// The widths a value can be needed in; anything else (a _Bool, a bit-field, a float) needs the
// whole value.
std::uint8_t target(std::uint8_t code) {
  switch (code) {
    case kTyChar: case kTyUChar: case kTyShort: case kTyUShort: case kTyInt: case kTyUInt: case kTyLong: case kTyULong:
      return code;
    default: return 0;
  }
}

// The target that the value of an object of this type asks of what is stored in it: a
// bit-field by its width.
std::uint8_t storetarget(const TypeNode* t) {
  std::uint8_t c = tcode(t);
  int w = isbitfield(t) ? plain(const_cast<TypeNode*>(t))->width : 0;
  switch (c) {
    case kTyBits8: return kTyUChar;
    case kTyBits16: case kTyBitsInt: return w <= 8 ? kTyUChar : kTyUShort;
    case kTyBits32: return w <= 8 ? kTyUChar : w <= 16 ? kTyUShort : kTyULong;
    default: return target(c);
  }
}

std::uint8_t sizeclass(std::uint8_t code) { return static_cast<std::uint8_t>(code >> 4); }

// Whether the value of `e` is whole in the width of `code`: constants always, bit-fields of
// wider units by their width, a _Bool never (the byte operations do not take bits).
bool fits(const ExprNode* e, std::uint8_t code) {
  if (!code) return false;
  if (isintconst(e)) return true;
  std::uint8_t c = tcode(e->type);
  // A bit variable lives in a bit of its own, not in a byte of memory.
  if (c == kTyBool) return false;
  if (c == kTyBits16 || c == kTyBitsInt || c == kTyBits32) {
    int w = plain(e->type)->width;
    c = w <= 8 ? kTyUChar : w <= 16 ? kTyUShort : kTyULong;
  }
  return sizeclass(c) <= sizeclass(code);
}

// Bytes of an integer or pointer code.
int bytesof(CpContext& ctx, const TypeNode* t) {
  std::uint8_t c = tcode(t);
  if (c == kTyPointer) return typesize(ctx, t, true);
  switch (sizeclass(c)) {
    case 1: return 1;
    case 2: case 3: return 2;
    case 4: return 4;
    default: return 0;
  }
}

bool isnarrowable(const TypeNode* t) {
  std::uint8_t c = tcode(t);
  return c == kTyPointer || (isintegral(t) && !isbitfield(t) && c != kTyBool);
}

bool isbinary(const ExprNode* e) { return e->op != 0 && e->left && e->right && e->op != kOpArg; }

// A node whose value in a narrower type of the same width is the same bytes: a read of
// memory, the operators whose low bytes depend only on the low bytes of their operands, a
// truth value.
bool lowbytework(const ExprNode* e) {
  if (isleaf(e)) return (e->leaf & kLMemory) && !(e->leaf & kLString);
  switch (e->op) {
    case kPlus: case kMinus: case kStar: case kAmp: case kBar: case kCaret: case kShl: case kOpNegate: case kTilde:
      return true;
    default: return iscomparison(e);
  }
}

}  // namespace

// ---- retyping ------------------------------------------------------------------------------

// Gives `e` the built-in type of the width of `code`, signed unless `e` is unsigned or a
// pointer; a byte result of a binary operator with an unsigned char operand is unsigned. Only
// ever narrower: a node already as narrow as the code is left alone.
void Narrowing::narrownode(ExprNode* e, std::uint8_t code) {
  if (keeps(e) || !isnarrowable(e->type)) return;
  int bytes = sizeclass(code) == 1 ? 1 : sizeclass(code) == 2 || sizeclass(code) == 3 ? 2 : sizeclass(code) == 4 ? 4 : 0;
  if (!bytes || bytes >= bytesof(ctx_, e->type)) return;
  bool isunsigned = isunsignedtype(e->type) || ispointer(e->type);
  if (code == kTyUChar && isbinary(e) && (tcode(e->left->type) == kTyUChar || tcode(e->right->type) == kTyUChar))
    isunsigned = true;
  std::uint8_t narrow = static_cast<std::uint8_t>((code & 0xF0) | (isunsigned ? 1 : 0));
  e->type = builtintype(ctx_, narrow);
  // A constant keeps only the bytes it is now read in.
  if (isintconst(e)) e->value = cutto(e->value, e->type);
}

// A bit-field type of `code` at bit `offset` with the width of `t`.
TypeNode* Narrowing::bitfieldunit(TypeNode* t, std::uint8_t code, int offset) {
  TypeNode* n = ctx_.types.make(code, nullptr);
  n->bitoffset = static_cast<std::uint8_t>(offset);
  n->width = plain(t)->width;
  return n;
}

// A bit-field in a 32- or 16-bit unit moves to the smallest unit that holds it: 16 bits, then
// a byte. `extra` receives the bytes its address moves by. False when nothing changed.
bool Narrowing::narrowunit(ExprNode* e, std::int32_t& extra) {
  extra = 0;
  TypeNode* t = plain(e->type);
  int b = t->bitoffset, w = t->width;
  bool changed = false;
  if (t->code == kTyBits32) {
    if (b < 16 && b + w <= 16) extra = 2;
    else if (b >= 8 && b <= 15 && b + w <= 24) extra = 1, b -= 8;
    else if (b >= 16) b -= 16;
    else return false;
    t = bitfieldunit(t, kTyBits16, b);
    changed = true;
  }
  if (t->code == kTyBits16 || t->code == kTyBitsInt) {
    if (b + w <= 8) {
      extra += 1;
      t = bitfieldunit(t, kTyBits8, b);
      changed = true;
    } else if (b >= 8) {
      t = bitfieldunit(t, kTyBits8, b - 8);
      changed = true;
    }
  }
  if (changed) e->type = t;
  return changed;
}

// `n` more bytes on an address expression.
void Narrowing::addoffset(ExprNode*& slot, std::int32_t n) {
  ExprNode* e = slot;
  if (isaddrleaf(e)) {
    e->value = wrapadd(e->value, n);
  } else if (e->op == kPlus && isintconst(e->right)) {
    e->right->value = wrapadd(e->right->value, n);
  } else if (e->op == kPlus && isaddrleaf(e->left)) {
    e->left->value = wrapadd(e->left->value, n);
  } else {
    slot = newnode(ctx_, kPlus, e->type, e, intconst(ctx_, n, &ctx_.builtin.sint));
  }
}

// ---- the walk ------------------------------------------------------------------------------

bool reportzerodivisor(CpContext& ctx, ExprNode* e) {
  if (!(e->leaf & (kLZeroDiv | kLZeroMod))) return false;
  CpMsg m = (e->leaf & kLZeroMod) ? CpMsg::zeromodulus : CpMsg::zerodivide;
  e->leaf &= static_cast<std::uint8_t>(~(kLZeroDiv | kLZeroMod));
  if (e->line) diagat(ctx, e->line, e->column, m);
  else diagmsg(ctx, m);
  return true;
}

void Narrowing::leaf(ExprNode*& e, std::uint8_t t) {
  if (reportzerodivisor(ctx_, e)) return;
  Symbol* s = (e->leaf & kLSymbol) ? e->symbol : nullptr;
  // A packed _Bool local is read as its own bit of the byte it shares.
  if (ctx_.opt.pb && s && s->kind == kKAuto && tcode(s->type) == kTyBool && tcode(e->type) == kTyBool) e->type = s->type;
  if ((!t && !isbitfield(e->type)) || isregister(s)) return;
  if (!ismemoryread(e)) {
    if (isintconst(e) && t && tcode(e->type) > t) narrownode(e, t);
    return;
  }
  if (isvolatile(s)) return;
  std::uint8_t saved = e->flags & kKeepType;
  e->flags &= static_cast<std::uint8_t>(~kKeepType);
  std::uint8_t c = tcode(e->type);
  if (c == kTyPointer) {
    std::int32_t size = typesize(ctx_, e->type, true);
    c = saved || size == 1 ? 0 : size == 4 ? kTyULong : kTyUInt;
  }
  switch (c) {
    case kTyShort: case kTyUShort: case kTyInt: case kTyUInt:
      if (t && t < 0x20) {
        e->value = wrapadd(e->value, 1);
        narrownode(e, t);
      }
      break;
    case kTyLong: case kTyULong:
      if (t && t < 0x40) {
        e->value = wrapadd(e->value, t < 0x20 ? 3 : 2);
        narrownode(e, t);
      }
      break;
    case kTyBits32: case kTyBits16: case kTyBitsInt: {
      std::int32_t extra = 0;
      if (narrowunit(e, extra)) e->value = wrapadd(e->value, extra);
      break;
    }
    default: break;
  }
  e->flags |= saved;
}

// '=' and the compound assignments that keep the low bytes: the target first, then the value
// in the width of the (possibly narrowed) target.
void Narrowing::assignment(ExprNode* e, std::uint8_t t) {
  ExprNode*& l = e->left;
  bool bytestep = (e->op == kAddAssign || e->op == kSubAssign || e->op == kInc || e->op == kDec) &&
                  ispointer(e->type) && typesize(ctx_, e->type, true) == 1;
  fold(l, 0);
  if (isbitfield(e->type) && tcode(e->type) != tcode(l->type)) e->type = l->type;
  // The value of ++ or -- of a field whose read moved to a byte unit is that byte field's:
  // the old value is kept in a byte, and an int result read two bytes of it.
  else if ((e->op == kInc || e->op == kDec) && tcode(l->type) == kTyBits8 && !isbitfield(e->type)) e->type = l->type;
  if ((e->op == kInc || e->op == kDec) && fits(l, t)) narrownode(e, t);
  // The step of a one-byte pointer is a byte.
  fold(e->right, bytestep ? std::uint8_t{kTyUChar} : storetarget(l->type));
}

// A conversion to C: narrowed itself when only t of it is needed; its operand in the width
// the conversion leaves (the low bytes of a converted integer are those of its operand). An
// operand of that width whose low bytes are its whole work takes the conversion's type, and
// the conversion, which then changes nothing, goes.
void Narrowing::conversion(ExprNode*& e, std::uint8_t t) {
  std::uint8_t c = tcode(e->type);
  if (t && t < c && c < 0x42) narrownode(e, t);
  std::uint8_t now = tcode(e->type);
  fold(e->left, now < 0x40 ? target(now) : 0);
  ExprNode* l = e->left;
  if (!l || !isintegral(e->type) || isbitfield(e->type) || tcode(e->type) == kTyBool) return;
  if (isbitfield(l->type) || isfloating(l->type) || ispointer(l->type) || tcode(l->type) == kTyBool) return;
  if (isintconst(l)) {
    l->type = e->type;
    l->value = cutto(l->value, e->type);
  } else if (bytesof(ctx_, l->type) == bytesof(ctx_, e->type) && !keeps(l) && lowbytework(l)) {
    l->type = e->type;
  }
  if (tcode(l->type) == tcode(e->type) && !keeps(e)) e = l;
}

void Narrowing::call(ExprNode*& e) {
  // The arguments keep their types; a byte argument is computed in bytes.
  for (ExprNode** a = &e->right; *a;) {
    ExprNode*& arg = (*a)->op == kOpArg ? (*a)->left : *a;
    if ((*a)->op == kOpArg && !(*a)->type && (*a)->left) (*a)->type = (*a)->left->type;
    if (arg) {
      arg->flags |= kKeepType;
      std::uint8_t c = tcode(arg->type);
      fold(arg, c <= kTyUChar ? target(c) : 0);
    }
    if ((*a)->op != kOpArg) break;
    a = &(*a)->right;
  }
  ExprNode* f = e->left;
  Symbol* s = isleaf(f) && (f->leaf & kLSymbol) ? f->symbol : nullptr;
  if (!s || !(s->space & kSInline)) return fold(e->left, 0);
  if (s->name && s->name->text == "strlen") {
    ExprNode* arg = e->right;
    while (arg && arg->op == kOpCast) arg = arg->left;
    if (arg && isleaf(arg) && (arg->leaf & kLString) && arg->constant && !isfloating(plain(arg->type)->sub)) {
      const std::string& bytes = arg->constant->data;
      std::size_t n = bytes.find('\0');
      if (n == std::string::npos) n = bytes.size();
      if (arg->constant->uses) --arg->constant->uses;
      e = intconst(ctx_, static_cast<std::int32_t>(n), e->type);
      return;
    }
  }
  if (ctx_.inlines.count(s)) diagmsg(ctx_, CpMsg::invalidinlineusage);
}

// A read through a pointer of which fewer bytes are needed reads them at a higher address.
void Narrowing::indirection(ExprNode* e, std::uint8_t t) {
  bool isvolatilepointer = e->left && ispointer(e->left->type) && (plain(e->left->type)->space & kSVolatile);
  if (!isvolatilepointer) {
    std::uint8_t c = tcode(e->type);
    if (!isbitfield(e->type)) {
      if (t && t < 0x32 && t < c && c < 0x42) {
        std::int32_t d = typesize(ctx_, e->type, true) - (t < 0x12 ? 1 : 2);
        if (d > 0) addoffset(e->left, d);
        e->flags &= static_cast<std::uint8_t>(~kKeepType);
        narrownode(e, t);
      }
    } else {
      std::int32_t extra = 0;
      if (narrowunit(e, extra) && extra) addoffset(e->left, extra);
    }
  }
  fold(e->left, 0);
}

// A long shifted by whole bytes of which one or two bytes are needed reads those bytes; so
// does a word shifted right by 8 of which one byte is needed. True when `e` was replaced.
bool Narrowing::shortshift(ExprNode*& e, std::uint8_t t) {
  ExprNode* l = e->left;
  if (!t || !isintconst(e->right) || !isplainread(l)) return false;
  std::int32_t count = e->right->value;
  std::uint8_t lc = tcode(l->type);
  l->flags &= static_cast<std::uint8_t>(~kKeepType);
  auto reads = [&](std::int32_t offset, std::uint8_t code) {
    l->value = wrapadd(l->value, offset);
    narrownode(l, code);
  };
  if (t < 0x32 && (lc == kTyLong || lc == kTyULong)) {
    std::int32_t s = t < 0x12 ? 1 : 2;
    // The high bytes read widen as the shift fills: with zeros when the shift is unsigned,
    // even of a signed value whose cast to unsigned was dropped above.
    bool zerofill = isunsignedtype(e->type);
    auto high = [&](std::uint8_t code, TypeNode* unsignedtype) {
      reads(0, code);
      if (zerofill && tcode(l->type) == code) l->type = unsignedtype;
    };
    if (count == 8 && e->op == kShr) {
      reads(3 - s, t);
      e = l;
    } else if (count == 8 && e->op == kShl) {
      l->value = wrapadd(l->value, 2);
      l->type = &ctx_.builtin.ushort;
      narrownode(e, t);
    } else if (count == 16 && e->op == kShr) {
      reads(2 - s, t);
      e = l;
    } else if (count == 24 && e->op == kShr) {
      high(kTyChar, &ctx_.builtin.uchar);
      e = l;
    } else if (count > 16 && count < 32 && e->op == kShr) {
      high(kTyShort, &ctx_.builtin.ushort);
      e->right->value = count - 16;
      narrownode(e, t);
    } else {
      return false;
    }
    return true;
  }
  bool word = lc == kTyShort || lc == kTyUShort || lc == kTyInt || lc == kTyUInt;
  if (t < 0x12 && word && e->op == kShr && count == 8) {
    l->type = t == kTyUChar ? &ctx_.builtin.uchar : &ctx_.builtin.schar;
    e = l;
    return true;
  }
  return false;
}

void Narrowing::shift(ExprNode*& e, std::uint8_t t) {
  ExprNode*& l = e->left;
  if (l->op == kOpCast && tcode(l->type) == tcode(e->type) && isleaf(l->left) && tcode(l->left->type) <= tcode(l->type))
    l = l->left;
  if (shortshift(e, t)) return;
  fold(l, e->op == kShl ? t : 0);
  fold(e->right, kTyUChar);
  ExprNode* r = e->right;
  if (e->op == kShr && isintconst(l)) {
    bool bytevalue = l->value >= 0 && l->value <= 255 && (tcode(l->type) != kTyChar || l->value < 0x80);
    if (t == kTyUChar && bytevalue) return narrownode(e, kTyUChar);
  }
  if (!fits(l, t)) return;
  if (e->op == kShr) {
    std::uint8_t lc = tcode(l->type);
    if (sizeclass(lc) == sizeclass(t) && (lc & 1) != (t & 1)) return;
    if (isunsignedtype(e->type) && lc == (t & 0xF0) && tcode(r->type) == (t | 1)) return;
  }
  int wide = bytesof(ctx_, e->type);
  // A right shift of a value widened from `l` brings down copies of the bit the widening
  // filled with, l's sign bit or zeros: the narrower shift must fill with the same bit. An
  // unsigned shift of a signed l fills with zeros only once the count passes the bytes cut
  // off, which the narrower shift cannot tell: it keeps its width unless the count is a
  // constant short of that.
  if (e->op == kShr && !isunsignedtype(l->type) && isunsignedtype(e->type)) {
    int narrow = sizeclass(t) == 1 ? 1 : sizeclass(t) == 4 ? 4 : 2;
    if (narrow < wide && !(isintconst(r) && r->value >= 0 && r->value <= 8 * (wide - narrow))) return;
  }
  narrownode(e, t);
  // ((unsigned short)((long)us >> 1) of 0x8000 is 0x4000, not 0xC000.)
  if (e->op == kShr && bytesof(ctx_, e->type) < wide && isunsignedtype(e->type) != isunsignedtype(l->type))
    e->type = builtintype(ctx_, static_cast<std::uint8_t>((tcode(e->type) & 0xF0) | (isunsignedtype(l->type) ? 1 : 0)));
}

// '&', '^' and '|': a byte operand with a byte constant (or two byte operands of one
// signedness; any two for '&') give a byte.
void Narrowing::bitwise(ExprNode* e, std::uint8_t t) {
  ExprNode*& l = e->left;
  ExprNode*& r = e->right;
  // A node that keeps its type (a cast absorbed) keeps its operands whole: a byte of one beside
  // a bit-field read through a pointer under a wider operator has no code.
  if (keeps(e) && t && t < tcode(e->type)) t = 0;
  bool bytemask = e->op == kAmp && isintconst(r) && r->value >= 0 && r->value <= 255;
  if (bytemask) {
    if (!t) fold(l, kTyUChar);
    if (!isbitfield(l->type) && fits(l, kTyUChar) && tcode(e->type) != kTyChar && !keeps(e)) {
      if (t) fold(l, t);
      e->type = &ctx_.builtin.uchar;
      return;
    }
  }
  if (!(bytemask && !t)) fold(l, t);
  fold(r, t);
  bool lu = isunsignedtype(l->type), ru = isunsignedtype(r->type);
  bool agree = e->op == kAmp || lu == ru;
  bool rbyte = isintconst(r) ? r->value >= 0 && r->value <= 255 && (r->value < 0x80 || lu) : fits(r, kTyUChar);
  if (!keeps(e) && agree && !isbitfield(l->type) && fits(l, kTyUChar) && !isfloating(r->type) && rbyte) {
    e->type = !lu && !ru ? &ctx_.builtin.schar : &ctx_.builtin.uchar;
    return;
  }
  if (t && fits(l, t) && fits(r, t)) narrownode(e, t);
}

// A long masked and compared with a constant inside one byte (or two adjacent bytes) reads
// only that byte (those bytes).
void Narrowing::maskcompare(ExprNode* e) {
  ExprNode* k = e->right;
  ExprNode* a = e->left;
  if (!isintconst(k) || !a || a->op != kAmp || !isintconst(a->right) || !isplainread(a->left)) return;
  ExprNode* x = a->left;
  std::uint8_t xc = tcode(x->type);
  if (xc != kTyLong && xc != kTyULong) return;
  auto m = static_cast<std::uint32_t>(a->right->value), kv = static_cast<std::uint32_t>(k->value);
  std::uint32_t bits = m | kv;
  auto place = [&](int offset, int bytes, TypeNode* type) {
    int shift = 8 * (4 - offset - bytes);
    std::uint32_t mask = bytes == 1 ? 0xFFu : 0xFFFFu;
    x->value = wrapadd(x->value, offset);
    x->type = type;
    a->type = type;
    a->right->value = static_cast<std::int32_t>((m >> shift) & mask);
    a->right->type = type;
    if (kv != 0) {
      k->value = static_cast<std::int32_t>((kv >> shift) & mask);
      k->type = type;
    }
    // A mask of every bit of the bytes read masks nothing.
    if (static_cast<std::uint32_t>(a->right->value) == mask) e->left = x;
  };
  for (int offset = 0; offset < 4; ++offset) {
    int shift = 8 * (3 - offset);
    if ((bits & ~(0xFFu << shift)) == 0) return place(offset, 1, &ctx_.builtin.uchar);
  }
  for (int offset = 0; offset < 3; ++offset) {
    int shift = 8 * (2 - offset);
    if ((bits & ~(0xFFFFu << shift)) == 0) return place(offset, 2, &ctx_.builtin.ushort);
  }
}

// Comparisons, '&&' and '||': a truth value, of which a byte is enough; each operand in its
// own width.
void Narrowing::comparison(ExprNode* e, std::uint8_t t) {
  if (t && t < 0x20 && !keeps(e)) e->type = &ctx_.builtin.uchar;
  ExprNode*& l = e->left;
  ExprNode*& r = e->right;
  auto own = [](const ExprNode* x) { return tcode(x->type) >= 0x40 ? std::uint8_t{0} : target(tcode(x->type)); };
  if (tcode(r->type) == kTyChar && iscomparison(l)) {
    fold(r, kTyChar);
    fold(l, 0);
    l->type = &ctx_.builtin.schar;
  } else if (tcode(l->type) == kTyChar && iscomparison(r)) {
    fold(l, kTyChar);
    fold(r, 0);
    r->type = &ctx_.builtin.schar;
  } else {
    // The operands are compared in the type the usual conversions give the two: an operand
    // narrowed to fewer bits or the other sign is taken back to its type where that type
    // changes ((uc ^ 1UL) >= (sc & i), made in a byte, was compared as an int, not unsigned).
    TypeNode* lt = l->type;
    TypeNode* rt = r->type;
    fold(r, own(r));
    fold(l, own(l));
    auto common = [&](TypeNode* a, TypeNode* b) { return tcode(higher(promote(ctx_, a, false), promote(ctx_, b, false))); };
    bool integral = isintegral(lt) && isintegral(rt) && isintegral(l->type) && isintegral(r->type);
    if (integral && !isbitfield(lt) && !isbitfield(rt) && common(lt, rt) != common(l->type, r->type)) {
      if (tcode(l->type) != tcode(lt)) l = newnode(ctx_, kOpCast, lt, l);
      if (tcode(r->type) != tcode(rt)) r = newnode(ctx_, kOpCast, rt, r);
    }
  }
}

// '+', '-' and '*', and pointer arithmetic.
void Narrowing::arithmetic(ExprNode* e, std::uint8_t t) {
  ExprNode*& l = e->left;
  ExprNode*& r = e->right;
  if (ispointer(e->type) && (e->op == kPlus || e->op == kMinus)) {
    bool leftpointer = ispointer(l->type);
    if (leftpointer && ispointer(r->type)) return children(e);
    ExprNode*& p = leftpointer ? l : r;
    ExprNode*& o = leftpointer ? r : l;
    std::int32_t size = typesize(ctx_, p->type, true);
    std::uint8_t oc = tcode(o->type);
    std::uint8_t ot = t;
    if (size == 1) ot = kTyUChar;
    else if (size == 2) ot = oc >= 0x32 ? std::uint8_t{kTyUInt} : leftpointer && oc < 0x12 ? std::uint8_t{kTyUChar} : t;
    fold(o, ot);
    fold(p, t);
    if (fits(l, t) && fits(r, t)) narrownode(e, t);
    return;
  }
  if (ispointer(l->type) || ispointer(r->type)) return children(e);
  if (isfloating(l->type) || isfloating(r->type)) t = 0;
  fold(l, t);
  fold(r, t);
  if (fits(l, t) && fits(r, t)) narrownode(e, t);
}

// Operands of an operator the pass does not narrow are walked for what they hold (statement
// wrappers, zero divisors) with their whole values needed.
void Narrowing::children(ExprNode* e) {
  if (e->left) fold(e->left, 0);
  if (e->middle) fold(e->middle, 0);
  if (e->right) fold(e->right, 0);
}

void Narrowing::fold(ExprNode*& e, std::uint8_t t) {
  if (!e) return;
  t = target(t);
  if (e->op == kOpWrapper) {
    transformtree(ctx_, e->stmt);
    return fold(e->right, t);
  }
  ExprNode* node = e;
  switch (node->op) {
    case 0: return leaf(e, t);
    case kComma:
      fold(node->left, 0);
      fold(node->right, t);
      if (fits(node->right, t)) narrownode(node, t);
      return;
    case kQuestion:
      fold(node->left, 0);
      fold(node->middle, t);
      fold(node->right, t);
      if (fits(node->middle, t) && fits(node->right, t)) narrownode(node, t);
      return;
    case kInc: case kDec: case kAddAssign: case kSubAssign: case kMulAssign: case kShlAssign: case kAndAssign:
    case kXorAssign: case kOrAssign: case kAssign:
      return assignment(node, t);
    case kDivAssign: case kModAssign: case kShrAssign:
      fold(node->right, 0);
      fold(node->left, 0);
      return;
    case kOpCast: return conversion(e, t);
    case kOpCall: return call(e);
    case kOpNegate: case kTilde:
      fold(node->left, t);
      if (fits(node->left, t)) narrownode(node, t);
      return;
    case kNot: return fold(node->left, 0);
    case kOpIndirect: return indirection(node, t);
    case kSlash: case kPercent: {
      fold(node->left, 0);
      fold(node->right, 0);
      ExprNode* l = node->left;
      ExprNode* r = node->right;
      // A constant divisor counts as either signedness when it lies in the dividend's range.
      auto sign = [&](const ExprNode* x, const ExprNode* other) {
        if (isintconst(x) && !isintconst(other)) {
          std::int32_t top = isunsignedtype(other->type) ? (sizeclass(t) == 1 ? 255 : 65535) : (sizeclass(t) == 1 ? 127 : 32767);
          if (x->value > 0 && x->value <= top) return isunsignedtype(other->type);
        }
        return isunsignedtype(x->type);
      };
      // Each operand's value, as the operator takes it, must be whole in the narrower width and
      // in the operator's signedness: u / 5L of an unsigned int made in a signed int, or a
      // divisor of 4294967291UL cut to 65531u, gave another quotient.
      int bits = sizeclass(t) == 1 ? 8 : 16;
      // (made in an unsigned byte beside an unsigned char, as narrownode makes it)
      bool opunsigned = isunsignedtype(node->type) || (t == kTyUChar && (tcode(l->type) == kTyUChar || tcode(r->type) == kTyUChar));
      int opbits = 8 * bytesof(ctx_, node->type);
      auto whole = [&](const ExprNode* x) {
        long long lo = 0, hi = 0;
        if (isintconst(x)) {
          long long v = isunsignedtype(x->type) ? static_cast<long long>(static_cast<std::uint32_t>(x->value)) : x->value;
          if (opunsigned && v < 0) v += 1ll << opbits;
          lo = hi = v;
        } else {
          bool xunsigned = isunsignedtype(x->type) || ispointer(x->type);
          int w = isbitfield(x->type) ? plain(x->type)->width : 8 * bytesof(ctx_, x->type);
          if (xunsigned) lo = 0, hi = (1ll << w) - 1;
          else if (opunsigned) return false;  // its negative values are taken as large ones
          else lo = -(1ll << (w - 1)), hi = (1ll << (w - 1)) - 1;
        }
        return opunsigned ? lo >= 0 && hi < (1ll << bits) : lo >= -(1ll << (bits - 1)) && hi < (1ll << (bits - 1));
      };
      if (t && t < tcode(node->type) && fits(l, t) && fits(r, t) && sign(l, r) == sign(r, l) && whole(l) && whole(r)) {
        narrownode(node, t);
        // A constant operand is read in the node's width too.
        for (ExprNode* k : {l, r})
          if (isintconst(k) && bytesof(ctx_, k->type) > bytesof(ctx_, node->type)) {
            k->type = node->type;
            k->value = cutto(k->value, k->type);
          }
      }
      return;
    }
    case kShl: case kShr: return shift(e, t);
    case kAmp: case kCaret: case kBar: return bitwise(node, t);
    case kEqEq: case kNe:
      maskcompare(node);
      return comparison(node, t);
    case kLt: case kGe: case kGt: case kLe: case kAndAnd: case kOrOr: return comparison(node, t);
    case kPlus: case kMinus: case kStar: return arithmetic(node, t);
    default: return children(node);
  }
}

void foldconst(CpContext& ctx, ExprNode*& e, std::uint8_t t) { Narrowing(ctx).fold(e, t); }

}  // namespace cp05
