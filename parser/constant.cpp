// The integer constant that declarations need (array dimensions, bit-field widths, enumeration
// values, absolute addresses, bit numbers). Until the expression parser arrives this reads the
// small grammar below; the expression parser's constant expression will take its place behind
// the same call.
#include "parser/context.h"

namespace cp05 {

namespace {

bool unary(CpContext& ctx, std::int64_t& v);

// primary = integer | character | enumeration-member | "(" constant ")"
bool primary(CpContext& ctx, std::int64_t& v) {
  NestingGuard guard(ctx);
  if (guard.deep()) return false;
  const Token& t = gettoken(ctx);
  if (t.code >= kIntConst && t.code <= kULongConst) return v = t.value, true;
  if (t.code == kCharConst) return v = t.value, true;
  if (t.code == kIdent) {
    Symbol* s = lookup(ctx, t.name, ctx.idents);
    if (s && s->kind == kKEnumMember) return v = s->value, true;
  } else if (t.code == kLParen) {
    std::int32_t inner;
    if (!constantexpr(ctx, inner)) return false;
    v = inner;
    if (gettoken(ctx).code == kRParen) return true;
  }
  ungettoken(ctx);
  return false;
}

// unary = ("-" | "+" | "~") unary | primary
bool unary(CpContext& ctx, std::int64_t& v) {
  NestingGuard guard(ctx);
  if (guard.deep()) return false;
  const Token& t = gettoken(ctx);
  std::uint16_t op = t.code;
  if (op == kMinus || op == kPlus || op == kTilde) {
    if (!unary(ctx, v)) return false;
    v = op == kMinus ? -v : op == kTilde ? ~v : v;
    return true;
  }
  ungettoken(ctx);
  return primary(ctx, v);
}

}  // namespace

// constant = unary {("+" | "-" | "*" | "<<" | "|") unary}
bool constantexpr(CpContext& ctx, std::int32_t& value) {
  std::int64_t v;
  if (!unary(ctx, v)) {
    diagmsg(ctx, CpMsg::constantexpected);
    return false;
  }
  for (;;) {
    std::uint16_t op = gettoken(ctx).code;
    if (op != kPlus && op != kMinus && op != kStar && op != kShl && op != kBar) {
      ungettoken(ctx);
      break;
    }
    std::int64_t r;
    if (!unary(ctx, r)) {
      diagmsg(ctx, CpMsg::constantexpected);
      return false;
    }
    auto u = static_cast<std::uint32_t>(v), ur = static_cast<std::uint32_t>(r);
    v = op == kPlus ? v + r : op == kMinus ? v - r : op == kStar ? v * r : op == kShl ? (u << (ur & 31)) : (u | ur);
  }
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

}  // namespace cp05
