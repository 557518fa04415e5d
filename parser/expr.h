// What the expression files share: making and classifying nodes, the arithmetic of the target's
// integer types, and the semantic routines each file gives the others. The parser
// (exprparse.cpp) builds nodes and hands each one to its semantics as soon as its operands
// exist: prefix operators and casts (exproperand.cpp), binary operators and tests
// (exprbinary.cpp), assignments, known values and constant replacement (exprassign.cpp).
// The public entry points are declared in context.h.
#pragma once

#include <algorithm>

#include "parser/context.h"

namespace cp05 {

// ---- types ---------------------------------------------------------------------------------

// An enumeration stands for its integer type everywhere in an expression.
TypeNode* plain(TypeNode* t);
inline std::uint8_t tcode(const TypeNode* t) {
  while (t && t->code == kTyEnum && t->sub) t = t->sub;
  return t ? t->code : static_cast<std::uint8_t>(kTyInt);
}
inline bool isfloating(const TypeNode* t) { return tcode(t) == kTyFloat || tcode(t) == kTyDouble; }
inline bool isarith(const TypeNode* t) { return tcode(t) < 0x5D; }
inline bool isintegral(const TypeNode* t) { return tcode(t) < 0x4C; }
inline bool ispointer(const TypeNode* t) { return tcode(t) == kTyPointer; }
inline bool isrecordtype(const TypeNode* t) { return tcode(t) == kTyStruct || tcode(t) == kTyUnion; }
inline bool isbitfield(const TypeNode* t) {
  std::uint8_t c = tcode(t);
  return c == kTyBits8 || c == kTyBits16 || c == kTyBitsInt || c == kTyBits32;
}
inline bool isunsignedtype(const TypeNode* t) { return isintegral(t) && (tcode(t) & 1); }
// Bits of an integer operand: 1 for _Bool, a bitfield's width, else eight times its size.
int bitwidth(CpContext& ctx, const TypeNode* t);
inline std::uint32_t maskof(int width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }
// The built-in type of an arithmetic code (bitfields give their storage unit's unsigned type).
TypeNode* builtintype(CpContext& ctx, std::uint8_t code);
// The higher ranked of two types; on equal rank the right one.
TypeNode* higher(TypeNode* a, TypeNode* b);
TypeNode* pointerto(CpContext& ctx, TypeNode* to, std::uint16_t space);

// ---- nodes ---------------------------------------------------------------------------------

ExprNode* newnode(CpContext& ctx, std::uint8_t op, TypeNode* type, ExprNode* left = nullptr, ExprNode* right = nullptr);
ExprNode* intconst(CpContext& ctx, std::int32_t value, TypeNode* type);
ExprNode* floatconst(CpContext& ctx, double value, TypeNode* type);
inline bool isleaf(const ExprNode* e) { return e && e->op == 0; }
inline bool isintconst(const ExprNode* e) {
  return isleaf(e) && !(e->leaf & (kLMemory | kLSymbol | kLString)) && tcode(e->type) < 0x42;
}
inline bool isfloatconst(const ExprNode* e) {
  return isleaf(e) && (e->leaf & kLString) && !(e->leaf & kLMemory) && isfloating(e->type);
}
inline bool isconstant(const ExprNode* e) { return isintconst(e) || isfloatconst(e); }
// A leaf that is an address: a constant address, '&x + k', a string's address.
inline bool isaddrleaf(const ExprNode* e) { return isleaf(e) && !(e->leaf & kLMemory); }
inline bool isconstaddr(const ExprNode* e) { return isaddrleaf(e) && !(e->leaf & (kLSymbol | kLString)) && ispointer(e->type); }
inline bool iscomparison(const ExprNode* e) { return e && e->op >= kLt && e->op <= kNe; }
inline bool istest(const ExprNode* e) { return iscomparison(e) || (e && (e->op == kAndAnd || e->op == kOrOr)); }
double floatvalue(const ExprNode* e);
// Reports a message at the current token.
inline void err(CpContext& ctx, CpMsg m, std::string_view arg = {}) { diagmsg(ctx, m, arg); }
inline bool warningsenabled(const CpContext& ctx) { return ctx.warnlevel != 0 || ctx.opt.ck; }

// Sums and negations of 32-bit values wrap, as the target's arithmetic does.
inline std::int32_t wrapadd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrapneg(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }

// A value cut to a type of the target: char sign-extends 8 bits, unsigned char keeps 8,
// short and int sign-extend 16, unsigned short and unsigned int keep 16, the rest 32.
std::int32_t cutto(std::int32_t v, const TypeNode* t);

// Operator codes of the nodes that only the semantics make.
inline constexpr std::uint8_t kOpComma = kComma, kOpArg = 25, kOpCast = 26, kOpCall = 27, kOpNegate = 34,
                              kOpIndirect = 35, kOpAddress = 40;

// The height of a node over these operands: one above the higher (saturating).
inline std::uint16_t heightover(const ExprNode* a, const ExprNode* b) {
  int h = std::max(a ? a->height : 0, b ? b->height : 0) + 1;
  return static_cast<std::uint16_t>(std::min(h, 0xFFFF));
}

// ---- exproperand.cpp -----------------------------------------------------------------------
bool sameexpr(CpContext& ctx, const ExprNode* a, const ExprNode* b, bool deep);
// An array or function designator made a pointer; a function being `called` may be inline.
TypeNode* decay(CpContext& ctx, ExprNode* e, bool called = false);
ExprNode* convert(CpContext& ctx, ExprNode* e, TypeNode* t);
ExprNode* unaryop(CpContext& ctx, ExprNode* node);
ExprNode* castop(CpContext& ctx, ExprNode* node);
TypeNode* promote(CpContext& ctx, TypeNode* t, bool argument);
// The type in which an argument of type `t` travels to a function without a prototype, and in
// which an old-style definition receives that parameter: an integer narrower than int as an
// int (C's default argument promotions; the one floating type needs none).
TypeNode* unprototypedtype(CpContext& ctx, TypeNode* t);
void truncconst(CpContext& ctx, ExprNode* e, const TypeNode* t);
inline bool hasnoeffect(CpContext& ctx, const ExprNode* e) { return sameexpr(ctx, e, e, true); }

// ---- exprbinary.cpp ------------------------------------------------------------------------
ExprNode* binaryop(CpContext& ctx, ExprNode* node);
// `a op b` on 32 bits for a binary operator; '/' and '%' by a non-zero `b`. Division of the
// lowest value by -1 wraps; shift counts are taken modulo 32.
std::int32_t fold(std::uint8_t op, std::int32_t a, std::int32_t b, bool isunsigned);
ExprNode* negatetest(CpContext& ctx, ExprNode* e);

// ---- exprassign.cpp ------------------------------------------------------------------------
ExprNode* assignop(CpContext& ctx, ExprNode* node);
// Records `value` for `target` after an assignment with `op`.
void recordvalue(CpContext& ctx, ExprNode* target, ExprNode* value, std::uint8_t op);

}  // namespace cp05
