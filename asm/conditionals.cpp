// Conditional assembly: the if family, else and endif.
//
// Each if-directive pushes a frame: active ('I') with its truth, or inert ('i') inside a false
// region, where nothing is evaluated. `else` turns 'I' into 'E' with the truth inverted (and
// 'i' into 'e'); `endif` pops. A line is assembled when the stack is empty or its top is true.
#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

bool assembling(const AsmContext& ctx) { return ctx.conds.empty() || ctx.conds.back().truth; }

// if-statement = ("if" | "ifne" | ... ) expr | ("ifc" | "ifnc") string "," string | ("ifdef" | "ifndef") name
void doif(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  if (!assembling(ctx)) {
    ctx.conds.push_back({'i', false});
    skiprest(ctx);
    return;
  }
  bool truth = false;
  if (row.arg <= 5) {
    AsmValue v = evalexpr(ctx);
    if (!v.absolute()) seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
    std::int32_t x = v.value;
    switch (row.arg) {
      case 0: truth = x != 0; break;
      case 1: truth = x == 0; break;
      case 2: truth = x < 0; break;
      case 3: truth = x <= 0; break;
      case 4: truth = x > 0; break;
      default: truth = x >= 0; break;
    }
  } else if (row.arg <= 7) {
    std::string a, b;
    bool ok = readstring(ctx, a) && gettoken(ctx).code == Tok::Comma && readstring(ctx, b);
    if (!ok) {
      seterror(ctx, asmmsg(AsmMsg::missingstring));
      skiprest(ctx);
    }
    truth = (a == b) == (row.arg == 6);
  } else {
    Token t = gettoken(ctx);
    if (t.code != Tok::Ident) {
      seterror(ctx, asmmsg(AsmMsg::missingstring));
      skiprest(ctx);
    } else {
      AsmSymbol* sym = lookupsym(ctx, t.text);
      bool defined = isdefined(sym) && ((sym->state & (kPredefined | kRegister)) || sym->definedpass == ctx.passno);
      if (!defined) sym->state |= kIfdefTested;
      truth = defined == (row.arg == 8);
    }
  }
  ctx.conds.push_back({'I', truth});
}

void doelse(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  if (ctx.conds.empty() || (ctx.conds.back().state != 'I' && ctx.conds.back().state != 'i')) {
    seterror(ctx, asmmsg(AsmText::badelse));
    return;
  }
  CondFrame& f = ctx.conds.back();
  if (f.state == 'I') {
    f.state = 'E';
    f.truth = !f.truth;
  } else {
    f.state = 'e';
  }
}

void doendif(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  if (ctx.conds.empty()) {
    seterror(ctx, asmmsg(AsmText::badendif));
    return;
  }
  ctx.conds.pop_back();
}

void closeconds(AsmContext& ctx) {
  if (ctx.conds.empty()) return;
  seterror(ctx, asmmsg(AsmText::unclosedif));
  reportline(ctx, false);
  ctx.conds.clear();
}

}  // namespace ca05
