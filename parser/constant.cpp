// Constant expressions: an expression whose folded tree is an integer constant leaf. Array
// dimensions, bit-field widths, enumeration values, absolute addresses and #if all read theirs
// here through the expression parser, so every operator of the language folds in them.
#include "parser/expr.h"

namespace cp05 {

namespace {

// A division or modulus by a constant zero that stayed in the tree.
bool zerodivisor(const ExprNode* e, CpMsg& which) {
  if (!e) return false;
  if (isleaf(e)) {
    if (e->leaf & (kLZeroDiv | kLZeroMod)) {
      which = (e->leaf & kLZeroMod) ? CpMsg::zeromodulus : CpMsg::zerodivide;
      return true;
    }
    return false;
  }
  return zerodivisor(e->left, which) || zerodivisor(e->middle, which) || zerodivisor(e->right, which);
}

}  // namespace

bool constexpression(CpContext& ctx, std::int32_t& value, int mode) {
  int nc = ctx.opt.nc;
  bool quiet = ctx.expr.quietdeep;
  if (mode == 2) ctx.opt.nc = 0, ctx.expr.quietdeep = true;
  ExprNode* e = assignexpr(ctx);
  ctx.opt.nc = nc;
  ctx.expr.quietdeep = quiet;
  if (ctx.expr.abandoned) {
    value = 0;
    return false;
  }
  if (!e) {
    if (mode != 0) diagmsg(ctx, CpMsg::missingexpression);
    value = 0;
    return false;
  }
  bool integer = isintconst(e) && tcode(e->type) <= kTyBits32;
  if (!integer || (e->flags & kENotLvalue)) {
    CpMsg which;
    if (zerodivisor(e, which)) diagmsg(ctx, which);
    diagmsg(ctx, CpMsg::invalidconstant);
  }
  value = e->value;
  return true;
}

bool constantexpr(CpContext& ctx, std::int32_t& value) { return constexpression(ctx, value, 1); }

}  // namespace cp05
