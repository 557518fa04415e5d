// The directive table and the handlers of the data, symbol and miscellaneous directives.
//
// One row per directive {name, handler, argument, flags}; the argument selects the variant
// of a shared handler (the size of dc.w, the condition of ifeq, ...). The flags say whether
// the directive needs a label, ends a macro or repeat body, is left out of the listing, runs
// inside false conditionals, or is a debug directive. Handlers of sections, source input,
// macros, conditionals, listing and debug records live with those parts.
#include <cctype>
#include <cstdio>

#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

constexpr std::int64_t kMaxCount = 0x1000000;

void labelsize(AsmContext& ctx) {
  AsmSymbol* l = ctx.lastlabel;
  if (!ctx.xactive || !l || l->section != ctx.cur) return;
  l->size = ctx.cur->address() - static_cast<std::uint32_t>(l->value);
}

// equ-statement = label ":" ("equ" | "set") expr [":" bit]
void doequ(AsmContext& ctx, const DirectiveRow& row, const std::string& label) {
  AsmValue v = evalexpr(ctx);
  bool bit = false;
  if (peektoken(ctx).code == Tok::Colon) {
    gettoken(ctx);
    AsmValue b = evalexpr(ctx);
    if (v.sym && (v.sym->state & kBitSymbol)) {
      seterror(ctx, asmmsg(AsmMsg::badbitdefinition));
    } else if (!b.absolute() || b.value < 0 || b.value > 7) {
      seterror(ctx, asmmsg(AsmMsg::badbitnumber));
    } else {
      v.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.value) * 8u + static_cast<std::uint32_t>(b.value));
      bit = true;
    }
  }
  AsmSymbol* sym = lookupsym(ctx, label);
  setsymbol(ctx, sym, v, row.arg == 1);
  if (bit) sym->state |= kBitSymbol;
  else if (sym->definedpass == ctx.passno) sym->state &= static_cast<std::uint16_t>(~kBitSymbol);
  ctx.linevalue = true;
  ctx.linevaluebytes = v.value;
}

// define-statement = "#define" name [expr]
void dodefine(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  Token name = gettoken(ctx);
  if (name.code != Tok::Ident) {
    seterror(ctx, asmmsg(AsmMsg::missinglabel), true);
    return;
  }
  std::string symname(name.text);
  AsmValue v;
  v.value = 1;
  ctx.scan.csuffix = true;
  if (!atend(ctx)) v = evalexpr(ctx);
  ctx.scan.csuffix = false;
  setsymbol(ctx, lookupsym(ctx, symname), v, false);
  ctx.linevalue = true;
  ctx.linevaluebytes = v.value;
}

// lit-statement = label ":" "lit" string
void dolit(AsmContext& ctx, const DirectiveRow&, const std::string& label) {
  Token t = gettoken(ctx);
  if (t.code != Tok::String) {
    seterror(ctx, "bad literal definition");
    return;
  }
  AsmSymbol* sym = lookupsym(ctx, label);
  bool again = (sym->state & kLiteral) && sym->definedpass != ctx.passno;
  if (!again && (isdefined(sym) || (sym->flags & 0x02))) {
    seterror(ctx, asmmsg(AsmMsg::multiplydefined, label), true);
    return;
  }
  sym->state |= kLiteral;
  sym->text.assign(t.text);
  sym->flags |= 0x01;
  sym->definedpass = ctx.passno;
  sym->line = ctx.linenumber;
  sym->defglobal = ctx.globalline;
  ctx.anyliteral = true;
}

// A string item of dc: its characters, for words and longs aligned and padded in front.
void stringitem(AsmContext& ctx, std::string_view text, int size) {
  if (size > 1) {
    while (ctx.cur->address() % static_cast<std::uint32_t>(size)) emitbyte(ctx, static_cast<std::uint8_t>(ctx.opt.fill));
    std::size_t pad = (static_cast<std::size_t>(size) - text.size() % static_cast<std::size_t>(size)) % static_cast<std::size_t>(size);
    for (std::size_t i = 0; i < pad; ++i) emitbyte(ctx, static_cast<std::uint8_t>(ctx.opt.fill));
  }
  for (char c : text) emitbyte(ctx, static_cast<std::uint8_t>(c));
}

void storevalue(AsmContext& ctx, const AsmValue& v, int size) {
  if (size == 1) emitoperand(ctx, v, true);
  else if (size == 2) emitoperand(ctx, v, false);
  else emitlong(ctx, v);
}

// dc-statement = ("dc" | "dc.b" | "dc.w" | "dc.l" | ...) item { "," item } ; item = string | expr
void dodc(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  leaveoffset(ctx);
  int size = row.arg;
  do {
    Token t = gettoken(ctx);
    if (t.code == Tok::String && (size == 1 || t.text.size() >= static_cast<std::size_t>(size))) {
      Tok after = peektoken(ctx).code;
      if (after == Tok::Comma || after == Tok::End) {
        std::string text(t.text);
        stringitem(ctx, text, size);
        continue;
      }
    }
    ungettoken(ctx, t);
    AsmValue v = evalexpr(ctx);
    if (size == 1 && !fitssigned(v) && !ctx.opt.m) seterror(ctx, asmmsg(AsmMsg::valuetoolarge));
    storevalue(ctx, v, size);
  } while (peektoken(ctx).code == Tok::Comma && gettoken(ctx).code == Tok::Comma);
  labelsize(ctx);
}

// dcb-statement = "dcb" count "," value
void dodcb(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  leaveoffset(ctx);
  AsmValue count = evalexpr(ctx);
  if (gettoken(ctx).code != Tok::Comma) {
    seterror(ctx, asmmsg(AsmMsg::syntax));
    return;
  }
  AsmValue v = evalexpr(ctx);
  if (!count.absolute()) {
    seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
    return;
  }
  if (count.value < 0 || static_cast<std::int64_t>(count.value) * row.arg > kMaxCount) {
    seterror(ctx, asmmsg(AsmMsg::valuetoolarge));
    return;
  }
  if (row.arg == 1 && !fitssigned(v)) seterror(ctx, asmmsg(AsmMsg::badreloc));
  for (std::int32_t i = 0; i < count.value; ++i) storevalue(ctx, v, row.arg);
  labelsize(ctx);
}

// ds-statement = "ds" count
void dods(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  AsmValue count = evalexpr(ctx);
  if (!count.absolute() || count.value < (ctx.opt.m ? 0 : 1)) {
    seterror(ctx, "illegal size");
    return;
  }
  std::int64_t bytes = static_cast<std::int64_t>(count.value) << row.arg;
  if (bytes > kMaxCount) {
    seterror(ctx, asmmsg(AsmMsg::valuetoolarge));
    return;
  }
  advance(ctx, static_cast<std::uint32_t>(bytes));
  labelsize(ctx);
}

// xdef-statement = ("xdef" | "xref" | ...) name { "," name }
void doxdef(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  do {
    Token t = gettoken(ctx);
    if (t.code != Tok::Ident) {
      seterror(ctx, asmmsg(AsmMsg::syntax));
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(t.text[0])) || t.text == "a" || t.text == "A" || t.text == "x" ||
        t.text == "X") {
      seterror(ctx, asmmsg(AsmMsg::badsymbol, t.text), true);
      continue;
    }
    AsmSymbol* sym = lookupsym(ctx, t.text);
    sym->flags |= 0x04;
    if (isdefined(sym) && sym->section) continue;
    std::uint8_t defaults = static_cast<std::uint8_t>(0x02 | (ctx.opt.a ? 0x10 : 0));
    switch (row.arg) {
      case 1: sym->flags |= 0x08; break;
      case 3: sym->flags |= defaults & 0xC0; break;
      case 4: sym->flags |= 0x40 | 0x80; break;
      case 5: sym->flags |= 0x20; break;
      case 6: sym->flags |= 0x20 | 0x08; break;
      default: break;
    }
  } while (peektoken(ctx).code == Tok::Comma && gettoken(ctx).code == Tok::Comma);
}

// base-statement = "base" expr
void dobase(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  int saved = ctx.basedefault;
  ctx.basedefault = 10;
  AsmValue v = evalexpr(ctx);
  ctx.basedefault = saved;
  if (!v.absolute() || (v.value != 2 && v.value != 8 && v.value != 10 && v.value != 16)) {
    seterror(ctx, "invalid base");
    return;
  }
  ctx.basedefault = v.value;
}

void dolocal(AsmContext& ctx, const DirectiveRow&, const std::string&) { ++ctx.scope; }

// fail-statement = "fail" (string | expr)
void dofail(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  Token t = gettoken(ctx);
  if (t.code == Tok::String) {
    seterror(ctx, std::string(t.text));
    return;
  }
  ungettoken(ctx, t);
  if (atend(ctx)) {
    seterror(ctx, "fail ");
    return;
  }
  AsmValue v = evalexpr(ctx);
  seterror(ctx, strprintf("fail %d", static_cast<int>(v.value)));
}

// messg-statement = "messg" string
void domessg(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  Token t = gettoken(ctx);
  if (t.code != Tok::String) {
    seterror(ctx, asmmsg(AsmMsg::syntax));
    return;
  }
  if (ctx.passno == 1) {
    std::fwrite(t.text.data(), 1, t.text.size(), stdout);
    std::fputc('\n', stdout);
  }
}

void dotabs(AsmContext& ctx, const DirectiveRow&, const std::string&) { skiprest(ctx); }

// info-statement = ".info" [string]
void doinfo(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  std::string text;
  if (!atend(ctx)) {
    Token t = gettoken(ctx);
    if (t.code != Tok::String) {
      seterror(ctx, asmmsg(AsmMsg::syntax));
      return;
    }
    text.assign(t.text);
  }
  emitinfo(ctx, text + "\n");
}

const DirectiveRow kDirectives[] = {
    {"equ", doequ, 0, 0x03},
    {"set", doequ, 1, 0x03},
    {"#define", dodefine, 0, 0x01},
    {"lit", dolit, 0, 0x03},
    {"macro", domacro, 0, 0x03},
    {"dc", dodc, 1, 0x01},
    {"dc.b", dodc, 1, 0x01},
    {"fcb", dodc, 1, 0x01},
    {"fcc", dodc, 1, 0x01},
    {"dc.w", dodc, 2, 0x01},
    {"fdb", dodc, 2, 0x01},
    {"dc.l", dodc, 4, 0x01},
    {"dcb", dodcb, 1, 0x01},
    {"dcb.b", dodcb, 1, 0x01},
    {"dcb.w", dodcb, 2, 0x01},
    {"dcb.l", dodcb, 4, 0x01},
    {"ds", dods, 0, 0x01},
    {"ds.b", dods, 0, 0x01},
    {"rmb", dods, 0, 0x01},
    {"ds.w", dods, 1, 0x01},
    {"ds.l", dods, 2, 0x01},
    {"xdef", doxdef, 3, 0x01},
    {"xref", doxdef, 3, 0x01},
    {"xrefb", doxdef, 1, 0x01},
    {"xref.b", doxdef, 1, 0x01},
    {"xref.w", doxdef, 2, 0x01},
    {"xref.l", doxdef, 4, 0x01},
    {"xbit", doxdef, 5, 0x01},
    {"xbit.w", doxdef, 5, 0x01},
    {"xbit.b", doxdef, 6, 0x01},
    {"section", dosection, 0, 0x01},
    {"switch", doswitch, 0, 0x01},
    {"bsct", doswitch, 1, 0x01},
    {"org", doorg, 0, 0x01},
    {"offset", dooffset, 0, 0x01},
    {"even", doeven, 0, 0x01},
    {"align", doeven, 1, 0x01},
    {"save", dosave, 0, 0x01},
    {"restore", dosave, 1, 0x01},
    {"include", doinclude, 0, 0x21},
    {"#include", doinclude, 0, 0x21},
    {"end", doend, 0, 0x01},
    {"base", dobase, 0, 0x01},
    {"local", dolocal, 0, 0x01},
    {"fail", dofail, 0, 0x01},
    {"#error", dofail, 0, 0x01},
    {"messg", domessg, 0, 0x01},
    {"list", dolist, 0, 0x21},
    {"nolist", dolist, 1, 0x21},
    {"nol", dolist, 1, 0x21},
    {"clist", doswitchlist, 0, 0x01},
    {"dlist", doswitchlist, 1, 0x01},
    {"mlist", doswitchlist, 2, 0x21},
    {"page", dopage, 0, 0x21},
    {"nopage", dopage, 0, 0x21},
    {"plen", doplen, 0, 0x21},
    {"spc", dospc, 0, 0x21},
    {"title", dotitle, 0, 0x21},
    {"ttl", dotitle, 0, 0x21},
    {"subttl", dotitle, 0, 0x21},
    {"if", doif, 0, 0x41},
    {"ifne", doif, 0, 0x41},
    {"ifeq", doif, 1, 0x41},
    {"iflt", doif, 2, 0x41},
    {"ifle", doif, 3, 0x41},
    {"ifgt", doif, 4, 0x41},
    {"ifge", doif, 5, 0x41},
    {"ifc", doif, 6, 0x41},
    {"ifnc", doif, 7, 0x41},
    {"ifdef", doif, 8, 0x41},
    {"ifndef", doif, 9, 0x41},
    {"#if", doif, 0, 0x41},
    {"#ifdef", doif, 8, 0x41},
    {"#ifndef", doif, 9, 0x41},
    {"else", doelse, 0, 0x41},
    {"elsec", doelse, 0, 0x41},
    {"#else", doelse, 0, 0x41},
    {"endif", doendif, 0, 0x41},
    {"endc", doendif, 0, 0x41},
    {"#endif", doendif, 0, 0x41},
    {"endm", doendm, 0, 0x11},
    {"endr", doendm, 0, 0x11},
    {"repeat", dorepeat, 0, 0x21},
    {"repeatl", dorepeat, 1, 0x21},
    {"irp", dorepeat, 1, 0x21},
    {"mexit", doexit, 0, 0x21},
    {"rexit", doexit, 0, 0x21},
    {"tabs", dotabs, 0, 0x01},
    {"funa", dofuna, 0, 0x21},
    {".source", dosource, 0, 0x01},
    {".sfile", dosfile, 0, 0x21},
    {".info", doinfo, 0, 0x21},
    {".dcall", dodebug, 0x00, 0x80},
    {".dentry", dodebug, 0x01, 0x80},
    {".dtable", dodebug, 0x02, 0x80},
    {".dquit", dodebug, 0x04, 0x80},
    {".dline", dodebug, 0x08, 0x80},
    {".dendfn", dodebug, 0x10, 0x80},
    {".dstart", dodebug, 0x20, 0x80},
    {".dfile", dodebug, 0x40, 0x80},
    {".dstring", dodebug, 0x41, 0x80},
    {".dopt", dodebug, 0x80, 0x80},
};
static_assert(sizeof kDirectives / sizeof kDirectives[0] == 102);

}  // namespace

void initdirectives(AsmContext& ctx) {
  for (const DirectiveRow& row : kDirectives) {
    NameEntry e;
    e.kind = NameKind::directive;
    e.directive = &row;
    e.flags = row.flags;
    addname(ctx, row.name, e);
  }
}

bool readstring(AsmContext& ctx, std::string& out) {
  Token t = gettoken(ctx);
  if (t.code != Tok::String) {
    ungettoken(ctx, t);
    return false;
  }
  out.assign(t.text);
  return true;
}

}  // namespace ca05
