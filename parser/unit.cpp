// The unit around the declarations: #asm text outside functions, the pragmas that configure
// spaces and sections, and the end of the unit (space modifiers, tentative definitions,
// public definitions and external references, pooled constants).
//
// `infunction` is true while a function body is read.
#include "parser/context.h"

namespace cp05 {

namespace {

constexpr std::uint16_t kKwConst = 132, kKwExtern = 139, kKwStatic = 151, kKwVolatile = 158;

// Reads "@" modifiers (and `volatile` when allowed) into a space word.
bool modifiers(CpContext& ctx, std::uint16_t& word, bool withvolatile) {
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kAt) {
      const Token& n = gettoken(ctx);
      if (n.code != kIdent) {
        ungettoken(ctx);
        return false;
      }
      Symbol* m = lookup(ctx, n.name, ctx.spaces);
      if (!m) {
        if (ctx.nextuserbit == 0) {
          diagmsg(ctx, CpMsg::toomanyspaces);
          continue;
        }
        m = newsym(ctx, &ctx.spaces, n.name, kKPlain, nullptr);
        m->value = ctx.nextuserbit;
        ctx.nextuserbit >>= 1;
      }
      word |= static_cast<std::uint16_t>(m->value);
    } else if (withvolatile && t.code == kKwVolatile) {
      word |= kSVolatile;
    } else {
      ungettoken(ctx);
      return true;
    }
  }
}

}  // namespace

void putasmtext(CpContext& ctx, const Token& token) {
  if (!token.asmtext) return;
  putfilename(ctx, curfile(ctx));
  putline(ctx, token.line);
  putasmrecords(ctx, *token.asmtext);
}

void endofunit(CpContext& ctx) {
  // The debug tables of the file close after its last declaration (under -xd, which leaves
  // out the functions' entries, they hold the file's data alone).
  if (ctx.errors == 0 && ctx.opt.x) putdbgtable(ctx, curline(ctx));
  // The end-of-unit checks run whatever came before; the pool entries only without errors.
  putspaces(ctx);
  checkunit(ctx, true);
  if (ctx.opt.sa && !ctx.declaredsomething) diagmsg(ctx, CpMsg::missingobjectdecl);
  if (ctx.errors == 0) {
    putpending(ctx);
  } else {
    // The file of a unit with errors is marked, so that the code generator refuses it should
    // it reach one (an output that is a device is never removed).
    ctx.ir.byte(ir::kRMessage);
    ctx.ir.longstring("#error " + ctx.sourcename + ": the parse failed\n");
  }
  flushir(ctx);
}

// pragma-space = ["extern" | "static" | "auto" | "*" | "const"] ["[" "]" | "(" ")"] {"@" name | "volatile"}
bool spacepragma(CpContext& ctx) {
  int kind = -1;
  const Token& k = gettoken(ctx);
  switch (k.code) {
    case kKwExtern: kind = 0; break;
    case kKwStatic: kind = 1; break;
    case kAuto: kind = 2; break;
    case kStar: kind = 3; break;
    case kKwConst: kind = 4; break;
    default: ungettoken(ctx);
  }
  bool data = true, functions = true;
  const Token& b = gettoken(ctx);
  if (b.code == kLBrack || b.code == kLParen) {
    bool brackets = b.code == kLBrack;
    if (gettoken(ctx).code != (brackets ? kRBrack : kRParen)) return false;
    (brackets ? functions : data) = false;
  } else {
    ungettoken(ctx);
  }
  std::uint16_t word = 0;
  if (!modifiers(ctx, word, true)) return false;
  if (kind == 4) {
    if (data && functions) {
      ctx.constspaces.fill(word);
      ctx.consttable = &ctx.constspaces;
    } else {
      ctx.consttable = data ? &ctx.dataspaces : &ctx.fnspaces;
    }
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    if (kind >= 0 && i != kind) continue;
    if (data) ctx.dataspaces[static_cast<std::size_t>(i)] = word;
    if (functions) ctx.fnspaces[static_cast<std::size_t>(i)] = word;
  }
  return true;
}

// pragma-section = {"const" | "_Bool" | "@" name} ("(" [name] ")" | "[" [name] "]" | "{" [name] "}")
bool sectionpragma(CpContext& ctx) {
  std::uint16_t word = 0;
  bool isconst = false;
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kKwConst) word |= kSConst, isconst = true;
    else if (t.code == kBool) word |= kSPacked;
    else {
      ungettoken(ctx);
      break;
    }
    if (!modifiers(ctx, word, false)) return false;
  }
  if (!modifiers(ctx, word, false)) return false;
  const Token& open = gettoken(ctx);
  std::uint16_t close = open.code == kLParen ? kRParen : open.code == kLBrack ? kRBrack : open.code == kLBrace ? kRBrace : 0;
  if (!close) return false;
  std::string name;
  const Token& n = gettoken(ctx);
  if (n.code == kIdent) name = n.name->text;
  else ungettoken(ctx);
  if (gettoken(ctx).code != close) return false;
  if (open.code == kLParen) word |= static_cast<std::uint16_t>(ctx.fnspaces[0] | kSFunction);
  else word |= static_cast<std::uint16_t>(ctx.dataspaces[0] | (open.code == kLBrack ? kSVolatile : 0));
  putspaces(ctx);
  if (open.code == kLBrack) checkunit(ctx, false);
  if (isconst) {
    putpending(ctx);
    ++ctx.constsection;
  }
  putfilename(ctx, curfile(ctx));
  putline(ctx, curline(ctx));
  ctx.ir.byte(ir::kRSection);
  ctx.ir.word(word);
  if (name.size() > ir::kMaxString) name.resize(ir::kMaxString);
  ctx.ir.string(name);
  return true;
}

bool infunction(const CpContext& ctx) { return ctx.fn.function != nullptr; }

}  // namespace cp05
