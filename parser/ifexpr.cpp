// The constant expressions of #if and #elif, evaluated in the target's types: int and
// unsigned int of 16 bits, long and unsigned long of 32, with C's usual conversions.
//
// The operands arrive from the lexer (settokensource) with every name already replaced by a
// number, except sizeof with its parenthesised type. This evaluator stands in for the #if mode
// of the expression parser, which will take its place and keep its interface.
#include "parser/context.h"

namespace cp05 {

namespace {

enum class Ty { sint, uint, slong, ulong };

struct Value {
  std::uint32_t bits = 0;
  Ty type = Ty::sint;
};

bool isunsigned(Ty t) { return t == Ty::uint || t == Ty::ulong; }

Value normal(std::uint32_t bits, Ty type) {
  if (type == Ty::sint) bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(bits & 0xFFFF)));
  if (type == Ty::uint) bits &= 0xFFFF;
  return {bits, type};
}

Ty common(Ty a, Ty b) {
  if (a == Ty::ulong || b == Ty::ulong) return Ty::ulong;
  if (a == Ty::slong || b == Ty::slong) return Ty::slong;
  if (a == Ty::uint || b == Ty::uint) return Ty::uint;
  return Ty::sint;
}

bool less(const Value& a, const Value& b, Ty t) {
  if (isunsigned(t)) return normal(a.bits, t).bits < normal(b.bits, t).bits;
  return static_cast<std::int32_t>(a.bits) < static_cast<std::int32_t>(b.bits);
}

struct Evaluator {
  CpContext& ctx;
  bool failed = false;
  int depth = 0;  // nesting of parentheses and unary operators, bounded

  const Token& next() { return gettoken(ctx); }
  int peek() {
    int code = gettoken(ctx).code;
    ungettoken(ctx);
    return code;
  }
  bool accept(int code) {
    if (gettoken(ctx).code == code) return true;
    ungettoken(ctx);
    return false;
  }

  // sizeof-operand = "(" type-name ")" — the basic types and pointers to them.
  Value sizeofoperand() {
    if (!accept(kLParen)) return fail();
    int size = 0, longs = 0;
    bool sawtype = false, pointer = false;
    for (;;) {
      const Token& t = next();
      if (t.code == kRParen) break;
      std::string_view word = t.code >= kAuto && t.code <= kWhile ? kKeywords[t.code - kAuto] : "";
      if (word == "char") size = 1;
      else if (word == "short") size = 2;
      else if (word == "int") size = size ? size : 2;
      else if (word == "long") ++longs;
      else if (word == "float" || word == "double") size = 4;
      else if (word == "signed" || word == "unsigned" || word == "const" || word == "volatile") {}
      else if (t.code == kStar) pointer = true;
      else return fail();
      sawtype = true;
    }
    if (!sawtype) return fail();
    if (longs) size = 4;
    if (!size) size = 2;
    if (pointer) size = 2;
    return {static_cast<std::uint32_t>(size), Ty::uint};
  }

  Value fail() {
    failed = true;
    return {};
  }

  // primary = constant | "(" expression ")" | sizeof sizeof-operand
  // unary = ("+" | "-" | "!" | "~") unary | primary
  Value unary() {
    if (++depth > 200) return fail();
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth};
    const Token& t = next();
    switch (t.code) {
      case kPlus: return promote(unary());
      case kMinus: {
        Value v = promote(unary());
        return normal(0u - v.bits, v.type);
      }
      case kNot: {
        Value v = unary();
        return {v.bits == 0 ? 1u : 0u, Ty::sint};
      }
      case kTilde: {
        Value v = promote(unary());
        return normal(~v.bits, v.type);
      }
      case kLParen: {
        Value v = conditional();
        if (!accept(kRParen)) return fail();
        return v;
      }
      case kSizeof: return sizeofoperand();
      case kIntConst: return normal(static_cast<std::uint32_t>(t.value), Ty::sint);
      case kUIntConst: return normal(static_cast<std::uint32_t>(t.value), Ty::uint);
      case kLongConst: return {static_cast<std::uint32_t>(t.value), Ty::slong};
      case kULongConst: return {static_cast<std::uint32_t>(t.value), Ty::ulong};
      default: ungettoken(ctx); return fail();
    }
  }

  static Value promote(Value v) { return v; }

  static int precedence(int code) {
    switch (code) {
      case kStar: case kSlash: case kPercent: return 10;
      case kPlus: case kMinus: return 9;
      case kShl: case kShr: return 8;
      case kLt: case kGt: case kLe: case kGe: return 7;
      case kEqEq: case kNe: return 6;
      case kAmp: return 5;
      case kCaret: return 4;
      case kBar: return 3;
      case kAndAnd: return 2;
      case kOrOr: return 1;
      default: return 0;
    }
  }

  Value apply(int op, Value a, Value b) {
    if (op == kAndAnd) return {a.bits && b.bits ? 1u : 0u, Ty::sint};
    if (op == kOrOr) return {a.bits || b.bits ? 1u : 0u, Ty::sint};
    if (op == kShl || op == kShr) {
      std::uint32_t n = b.bits & 31;
      if (op == kShl) return normal(a.bits << n, a.type);
      if (isunsigned(a.type)) return normal(normal(a.bits, a.type).bits >> n, a.type);
      return normal(static_cast<std::uint32_t>(static_cast<std::int32_t>(a.bits) >> n), a.type);
    }
    Ty t = common(a.type, b.type);
    a = normal(a.bits, t);
    b = normal(b.bits, t);
    switch (op) {
      case kStar: return normal(a.bits * b.bits, t);
      case kSlash:
      case kPercent: {
        if (b.bits == 0) return fail();
        if (isunsigned(t)) return normal(op == kSlash ? a.bits / b.bits : a.bits % b.bits, t);
        std::int64_t x = static_cast<std::int32_t>(a.bits), y = static_cast<std::int32_t>(b.bits);
        return normal(static_cast<std::uint32_t>(op == kSlash ? x / y : x % y), t);
      }
      case kPlus: return normal(a.bits + b.bits, t);
      case kMinus: return normal(a.bits - b.bits, t);
      case kLt: return {less(a, b, t) ? 1u : 0u, Ty::sint};
      case kGt: return {less(b, a, t) ? 1u : 0u, Ty::sint};
      case kLe: return {!less(b, a, t) ? 1u : 0u, Ty::sint};
      case kGe: return {!less(a, b, t) ? 1u : 0u, Ty::sint};
      case kEqEq: return {a.bits == b.bits ? 1u : 0u, Ty::sint};
      case kNe: return {a.bits != b.bits ? 1u : 0u, Ty::sint};
      case kAmp: return normal(a.bits & b.bits, t);
      case kCaret: return normal(a.bits ^ b.bits, t);
      default: return normal(a.bits | b.bits, t);
    }
  }

  // binary = unary { binary-operator unary }, by precedence
  Value binary(int minprec) {
    Value left = unary();
    for (;;) {
      if (failed) return left;
      int op = peek();
      int prec = precedence(op);
      if (prec == 0 || prec < minprec) return left;
      next();
      Value right = binary(prec + 1);
      left = apply(op, left, right);
    }
  }

  // conditional = binary [ "?" conditional ":" conditional ]
  Value conditional() {
    Value test = binary(1);
    if (failed || !accept(kQuestion)) return test;
    Value yes = conditional();
    if (!accept(kColon)) return fail();
    Value no = conditional();
    Ty t = common(yes.type, no.type);
    return normal(test.bits ? yes.bits : no.bits, t);
  }
};

}  // namespace

bool ifexpression(CpContext& ctx, std::int32_t& value) {
  Evaluator e{ctx};
  Value v = e.conditional();
  value = static_cast<std::int32_t>(v.bits);
  return !e.failed;
}

}  // namespace cp05
