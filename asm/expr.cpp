// Expression evaluator: precedence climbing over the scanner's tokens, producing an
// `AsmValue` (a 32-bit value with its symbol, section and relocation kind).
//
// Arithmetic on absolute values is done in unsigned 32-bit arithmetic where C leaves signed
// overflow undefined, so every input has a defined result: '%' is an unsigned remainder,
// ">>" a logical shift, shift counts use their low five bits, and 0x80000000 / -1 wraps. A
// relocatable operand is allowed only where the linker can still finish the value: r + a,
// a + r, r - a, and r1 - r2 within one section.
#include <climits>

#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

// Zero marks a token that is no binary operator, which ends the loop in `binary`. The real ranks
// run from 5 to 14, and `evalexpr` starts at 5, so a new operator ranked below 5 would not be
// read.
int precedence(Tok t) {
  switch (t) {
    case Tok::Star: case Tok::Slash: case Tok::Percent: return 14;
    case Tok::Plus: case Tok::Minus: return 13;
    case Tok::Shl: case Tok::Shr: return 12;
    case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge: return 11;
    case Tok::Eq: case Tok::Ne: return 10;
    case Tok::Amp: return 9;
    case Tok::Caret: return 8;
    case Tok::Bar: return 7;
    case Tok::AndAnd: return 6;
    case Tok::OrOr: return 5;
    default: return 0;
  }
}

std::int32_t wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Both operands have been parsed by the time this runs, so "&&" and "||" do not skip the right
// side: an error there is reported even when the left side decides the result. After a zero divide
// the left operand stands in as the result and evaluation goes on.
std::int32_t absolutebinary(AsmContext& ctx, Tok op, std::int32_t a, std::int32_t b) {
  std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  switch (op) {
    case Tok::Star: return wrap(ua * ub);
    case Tok::Slash:
      if (b == 0) {
        seterror(ctx, asmmsg(AsmMsg::zerodivide));
        return a;
      }
      // The quotient 2147483648 does not fit a signed 32-bit integer, and the plain division would
      // be undefined and can trap.
      if (a == INT_MIN && b == -1) return INT_MIN;
      return a / b;
    case Tok::Percent:
      if (b == 0) {
        seterror(ctx, asmmsg(AsmMsg::zerodivide));
        return a;
      }
      // Unlike the signed division above, this reads the bits as unsigned: -1 % 10 is 4294967295 %
      // 10, which is 5.
      return wrap(ua % ub);
    case Tok::Plus: return wrap(ua + ub);
    case Tok::Minus: return wrap(ua - ub);
    case Tok::Shl: return wrap(ua << (ub & 31));
    // Zeros come in from the left, so -8 >> 1 gives 0x7FFFFFFC, and a count of 33 shifts by 1.
    case Tok::Shr: return wrap(ua >> (ub & 31));
    case Tok::Lt: return a < b;
    case Tok::Le: return a <= b;
    case Tok::Gt: return a > b;
    case Tok::Ge: return a >= b;
    case Tok::Eq: return a == b;
    case Tok::Ne: return a != b;
    case Tok::Amp: return a & b;
    case Tok::Caret: return a ^ b;
    case Tok::Bar: return a | b;
    case Tok::AndAnd: return a && b;
    case Tok::OrOr: return a || b;
    default: return a;
  }
}

bool selected(const AsmValue& v) { return (v.kind & (kHighSel | kPageSel)) != 0; }

// Each failing case reports its error and returns the left operand, so the caller can go on
// parsing the line.
AsmValue binaryop(AsmContext& ctx, Tok op, AsmValue left, const AsmValue& right) {
  if (left.absolute() && right.absolute()) {
    left.value = absolutebinary(ctx, op, left.value, right.value);
    // An absolute operand may still carry a symbol, as a bit symbol does. Dropping it makes the
    // result a plain number, which `bitinsn` cannot take for the bit symbol itself.
    left.sym = nullptr;
    left.section = nullptr;
    return left;
  }
  std::uint32_t ul = static_cast<std::uint32_t>(left.value), ur = static_cast<std::uint32_t>(right.value);
  if (op == Tok::Plus) {
    if (!left.absolute() && !right.absolute()) {
      seterror(ctx, asmmsg(AsmMsg::badreloc));
      return left;
    }
    if (selected(left) || selected(right)) {
      seterror(ctx, asmmsg(AsmMsg::badreloc));
      return left;
    }
    // The relocatable side supplies symbol, section and kind, so a + r and r + a give the same
    // result.
    AsmValue r = left.absolute() ? right : left;
    r.value = wrap(ul + ur);
    return r;
  }
  if (op == Tok::Minus) {
    if (!left.absolute() && right.absolute()) {
      left.value = wrap(ul - ur);
      return left;
    }
    // The section's base cancels out, so 0x120 - 0x100 is 0x20 wherever the section ends up, and
    // the result is a plain number. The test for a null section keeps two symbols without a
    // section from passing as neighbours.
    if (!left.absolute() && !right.absolute() && left.section == right.section && left.section &&
        definedvalue(left) && definedvalue(right) && !selected(left) && !selected(right)) {
      AsmValue r;
      r.value = wrap(ul - ur);
      return r;
    }
  }
  seterror(ctx, asmmsg(AsmMsg::badreloc));
  return left;
}

// The token is consumed even when it is the wrong one; `v` is passed through so that callers can
// return it directly.
AsmValue expect(AsmContext& ctx, Tok code, AsmValue v) {
  if (gettoken(ctx).code != code) seterror(ctx, asmmsg(AsmMsg::syntax));
  return v;
}

// Only the closing parenthesis is read here; the selector token must already cover the opening
// one.
AsmValue selector(AsmContext& ctx, int sel) {
  if (sel == kSelStrlen) {
    Token t = gettoken(ctx);
    AsmValue v;
    if (t.code != Tok::String) {
      seterror(ctx, asmmsg(AsmMsg::syntax));
      return v;
    }
    v.value = static_cast<std::int32_t>(t.text.size());
    return expect(ctx, Tok::RParen, v);
  }
  AsmValue v = evalexpr(ctx);
  expect(ctx, Tok::RParen, v);
  if (v.absolute()) {
    switch (sel) {
      case kSelHigh: v.value = (v.value >> 8) & 0xFF; return v;
      case kSelLow: v.value &= 0xFF; return v;
      default: seterror(ctx, asmmsg(AsmMsg::badreloc)); return v;
    }
  }
  if (selected(v)) {
    seterror(ctx, asmmsg(AsmMsg::badreloc));
    return v;
  }
  switch (sel) {
    case kSelHigh: v.kind |= kHighSel; break;
    // Assigned, not or-ed like the others: the width bits must become those of a byte, so that
    // `fitsunsigned` and `fitssigned` accept the value.
    case kSelLow: v.kind = kRelByte; break;
    case kSelPage: v.kind |= kPageSel; break;
    case kSelPhigh: v.kind |= kHighSel | kProgSel; break;
    case kSelPlow: v.kind |= kProgSel; break;
  }
  return v;
}

AsmValue binary(AsmContext& ctx, int minprec);

// primary = number | string | symbol | "*" | "(" expr ")" | selector expr ")"
//         | ("-" | "+" | "~" | "!" | "<" | ">") primary | ("$" | "@" | "%") digits
AsmValue primary(AsmContext& ctx) {
  Token t = gettoken(ctx);
  AsmValue v;
  switch (t.code) {
    case Tok::Number:
      v.value = t.number;
      return v;
    case Tok::String: {
      if (t.text.size() > 4) seterror(ctx, asmmsg(AsmText::badcharacterconstant));
      std::uint32_t packed = 0;
      // The first character ends up highest: "AB" gives 0x4142, and an empty string gives 0. The
      // cast keeps characters above 0x7F from sign-extending over those already packed.
      for (std::size_t i = 0; i < t.text.size() && i < 4; ++i) packed = packed << 8 | static_cast<unsigned char>(t.text[i]);
      v.value = wrap(packed);
      return v;
    }
    case Tok::Selector:
      return selector(ctx, t.selector);
    case Tok::Ident:
      return symbolvalue(ctx, lookupsym(ctx, t.text));
    // In operand position a star is the current address; after an operand, `binary` takes it as
    // multiplication.
    case Tok::Star: {
      AsmSection* s = ctx.cur;
      v.value = wrap(s->address());
      v.section = s;
      v.kind = (s->attrs & objfile::kAbs) ? kAbsolute : (s->attrs & objfile::kLong) ? kRelLong : kRelAddr;
      // With no symbol to follow, this still counts as a read, so a branch or jump target using it
      // makes `recordtarget` give up the layout record.
      if (ctx.layout.recording) layoutread(ctx, nullptr, v);
      return v;
    }
    case Tok::LParen:
      v = evalexpr(ctx);
      return expect(ctx, Tok::RParen, v);
    // The operand is a primary, not an expression, so the sign binds tighter than any binary
    // operator: -2+3 is 1.
    case Tok::Minus: case Tok::Plus: case Tok::Tilde: case Tok::Bang:
      v = primary(ctx);
      if (!v.absolute()) {
        seterror(ctx, asmmsg(AsmMsg::badreloc));
        return v;
      }
      if (t.code == Tok::Minus) v.value = wrap(0u - static_cast<std::uint32_t>(v.value));
      else if (t.code == Tok::Tilde) v.value = ~v.value;
      else if (t.code == Tok::Bang) v.value = !v.value;
      return v;
    case Tok::Lt:
      v = primary(ctx);
      if (v.absolute()) v.value &= 0xFF;
      else if (selected(v)) seterror(ctx, asmmsg(AsmMsg::badreloc));
      else v.kind = kRelByte;
      return v;
    case Tok::Gt:
      return primary(ctx);
    case Tok::Dollar: case Tok::At: case Tok::Percent: {
      int base = t.code == Tok::Dollar ? 16 : t.code == Tok::At ? 8 : 2;
      if (!readdigits(ctx, base, v.value)) seterror(ctx, asmmsg(AsmMsg::badconstant));
      return v;
    }
    // The end token goes back so that callers peeking for the end of the line still find it.
    case Tok::End:
      ungettoken(ctx, t);
      seterror(ctx, asmmsg(AsmMsg::syntax));
      return v;
    default:
      seterror(ctx, asmmsg(AsmMsg::syntax));
      return v;
  }
}

// Passing p + 1 makes operators of equal rank group from the left: in 10-4-3 the inner call
// returns 4 at the second minus, giving 6 and then 3. In 2+3*4 the inner call keeps the star,
// since 14 reaches its minimum of 14.
AsmValue binary(AsmContext& ctx, int minprec) {
  AsmValue left = primary(ctx);
  for (;;) {
    int p = precedence(peekcode(ctx));
    if (p == 0 || p < minprec) return left;
    Tok op = gettoken(ctx).code;
    AsmValue right = binary(ctx, p + 1);
    left = binaryop(ctx, op, left, right);
  }
}

}  // namespace

// expr = primary { binop primary }, by precedence from "||" (lowest) to "*" (highest)
AsmValue evalexpr(AsmContext& ctx) { return binary(ctx, 5); }

AsmValue symbolvalue(AsmContext& ctx, AsmSymbol* sym) {
  sym->flags |= objfile::kReferenced;
  if (sym->firstref == 0 && !isdefined(sym)) {
    sym->firstref = ctx.linenumber;
    if (sym->filename().empty() && ctx.linefile) sym->file = ctx.linefile->kept;
  }
  // The first pass stays silent because a symbol may be defined further down.
  if (ctx.passno > 1 && ctx.opt.u && !isdefined(sym) && !(sym->flags & objfile::kIndexed))
    seterror(ctx, asmmsg(AsmMsg::notdefined, sym->name));
  AsmValue v;
  v.value = sym->value;
  // Value and section come from the name as written, but an alias hands over its target's symbol,
  // which later checks of definedness then look at.
  v.sym = (sym->state & kAlias) && sym->alias ? sym->alias : sym;
  v.section = sym->section;
  const AsmSymbol* kindsym = v.sym;
  std::uint8_t flags = kindsym->flags;
  if (sym != kindsym && isdefined(sym) && (sym->flags & objfile::kAbsolute)) flags = sym->flags;
  if ((flags & objfile::kAbsolute) && isdefined(kindsym)) v.kind = kAbsolute;
  else if (flags & objfile::kZeroPage) v.kind = kRelByte;
  else if (flags & objfile::kLongSym) v.kind = kRelLong;
  else v.kind = kRelAddr;
  // A plain constant sheds its symbol and so counts as defined everywhere; a bit symbol keeps it
  // because `bitinsn` looks at its state.
  if (v.kind == kAbsolute && !(sym->state & kBitSymbol) && !v.section) v.sym = nullptr;
  if (ctx.layout.recording) layoutread(ctx, sym, v);
  return v;
}

bool definedvalue(const AsmValue& v) { return v.sym == nullptr || isdefined(v.sym); }

// This decides between the short and long address forms: 255 fits, 256 and -1 do not. A
// relocatable value fits by its kind, whatever its present value.
bool fitsunsigned(const AsmValue& v) {
  if (v.absolute()) return v.value >= 0 && v.value <= 255;
  return (v.kind & (kHighSel | kPageSel)) != 0 || (v.kind & 3) == kRelByte;
}

// Used for immediates, where both -1 and 255 are accepted.
bool fitssigned(const AsmValue& v) {
  if (v.absolute()) return v.value >= -256 && v.value <= 255;
  return (v.kind & (kHighSel | kPageSel)) != 0 || (v.kind & 3) == kRelByte;
}

}  // namespace ca05
