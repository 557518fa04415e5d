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

// Upper bound in bytes for what one dcb or ds may produce. Both tests use `>`, so exactly
// 0x1000000 bytes still pass; for dcb.l that is a count of 0x400000.
constexpr std::int64_t kMaxCount = 0x1000000;

// Measures the data behind the last label, so it has to run after the bytes are out and the
// address has moved. With a label at 0x100 and three words after it, the address is 0x106 and the
// size becomes 6. writedebugsyms picks the symbol's type word from this size. A label in another
// section is left alone, as the difference of the two addresses would mean nothing.
void labelsize(AsmContext& ctx) {
  AsmSymbol* l = ctx.lastlabel;
  if (!ctx.xactive || !l || l->section != ctx.cur) return;
  l->size = ctx.cur->address() - static_cast<std::uint32_t>(l->value);
}

// equ-statement = label ":" ("equ" | "set") expr [":" bit]
void doequ(AsmContext& ctx, const DirectiveRow& row, const std::string& label) {
  // The expression is evaluated before the label's symbol is touched, so `set` can build on the
  // label's own old value, as in `n: set n+1`.
  AsmValue v = evalexpr(ctx);
  bool bit = false;
  if (peektoken(ctx).code == Tok::Colon) {
    gettoken(ctx);
    AsmValue b = evalexpr(ctx);
    // A bit symbol's value already holds a bit number, so a second one is refused. After either
    // error the label still gets the plain value, without the bit.
    if (v.sym && (v.sym->state & kBitSymbol)) {
      seterror(ctx, asmmsg(AsmMsg::badbitdefinition));
    } else if (!b.absolute() || b.value < 0 || b.value > 7) {
      seterror(ctx, asmmsg(AsmMsg::badbitnumber));
    } else {
      // A bit is kept as one number, address times 8 plus bit: address $10 with bit 3 gives 16 * 8
      // + 3 = 131. The sum is done unsigned because a large address would overflow a signed
      // product, which is undefined; unsigned it wraps.
      v.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.value) * 8u + static_cast<std::uint32_t>(b.value));
      bit = true;
    }
  }
  AsmSymbol* sym = lookupsym(ctx, label);
  setsymbol(ctx, sym, v, row.arg == 1);
  // The mark goes on after setsymbol has handled the value. It is taken off only when the symbol
  // counts as defined in this pass, so a name that `set` moves from a bit to a plain value loses
  // it.
  if (bit) sym->state |= kBitSymbol;
  else if (sym->definedpass == ctx.passno) sym->state &= static_cast<std::uint16_t>(~kBitSymbol);
  ctx.linevalue = true;
  ctx.linevaluebytes = v.value;
}

// define-statement = "#define" name [expr]
void dodefine(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  // The name follows the directive here, so it is read from the line and the label argument stays
  // unused; the table row accordingly does not ask for a label.
  Token name = gettoken(ctx);
  if (name.code != Tok::Ident) {
    seterror(ctx, asmmsg(AsmMsg::missinglabel), true);
    return;
  }
  std::string symname(name.text);
  AsmValue v;
  // Without an expression the name gets the value 1, so `#define X` also makes a later `ifne X`
  // true.
  v.value = 1;
  // The flag sits in the scanner shared through the context, so it is raised for this one
  // expression and lowered straight after it; left on, it would also govern what is scanned next.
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
    seterror(ctx, asmmsg(AsmText::badliteraldefinition));
    return;
  }
  AsmSymbol* sym = lookupsym(ctx, label);
  // Each pass runs the line again, so a literal last defined in another pass may be defined anew.
  // A second definition within the same pass is an error, and so is a name that was defined as
  // something else or referenced before its first `lit`.
  bool again = (sym->state & kLiteral) && sym->definedpass != ctx.passno;
  if (!again && (isdefined(sym) || (sym->flags & objfile::kReferenced))) {
    seterror(ctx, asmmsg(AsmMsg::multiplydefined, label), true);
    return;
  }
  sym->state |= kLiteral;
  // The symbol owns a copy of the text, which replaces the copy from the pass before.
  sym->text = std::make_unique<std::string>(t.text);
  sym->flags |= objfile::kDefined;
  sym->definedpass = ctx.passno;
  sym->line = ctx.linenumber;
  sym->defglobal = ctx.globalline;
  ctx.anyliteral = true;
}

// A string item of dc: its characters, for words and longs aligned and padded in front.
void stringitem(AsmContext& ctx, std::string_view text, int size) {
  // The padding goes in front so that the last character ends on a unit boundary. For size 4,
  // "ABCDE" takes 3 fill bytes and then its 5 characters, 8 bytes in all. The outer remainder
  // turns a pad of 4 into 0 when the length is already a multiple of the size.
  if (size > 1) {
    while (ctx.cur->address() % static_cast<std::uint32_t>(size)) emitbyte(ctx, static_cast<std::uint8_t>(ctx.opt.fill));
    std::size_t pad = (static_cast<std::size_t>(size) - text.size() % static_cast<std::size_t>(size)) % static_cast<std::size_t>(size);
    for (std::size_t i = 0; i < pad; ++i) emitbyte(ctx, static_cast<std::uint8_t>(ctx.opt.fill));
  }
  for (char c : text) emitbyte(ctx, static_cast<std::uint8_t>(c));
}

// Any size other than 1 or 2 is stored as a long; the table passes only 1, 2 and 4.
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
    // For words and longs, a string shorter than the unit is not laid out as characters but goes
    // to evalexpr: `dc.w "AB"` is text, `dc.w "A"` a value. A string followed by anything but a
    // comma or the line's end is the start of an expression and goes there too.
    if (t.code == Tok::String && (size == 1 || t.text.size() >= static_cast<std::size_t>(size))) {
      Tok after = peektoken(ctx).code;
      if (after == Tok::Comma || after == Tok::End) {
        std::string text(t.text);
        stringitem(ctx, text, size);
        // In a do loop this jumps to the condition, which takes the comma and so brings up the
        // next item.
        continue;
      }
    }
    // The token goes back in front of the one that may have been peeked above, so evalexpr sees
    // the item from its beginning.
    ungettoken(ctx, t);
    AsmValue v = evalexpr(ctx);
    // The error does not end the statement: the value is still stored and the remaining items are
    // read. Option m drops the check.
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
  // The product is formed in 64 bits, since a count of $40000000 longs would wrap to 0 in 32 bits
  // and pass. A count of 0 is allowed and stores nothing.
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
  // Zero is accepted only under option m; a negative count is refused either way.
  if (!count.absolute() || count.value < (ctx.opt.m ? 0 : 1)) {
    seterror(ctx, asmmsg(AsmText::illegalsize));
    return;
  }
  // For ds the row's argument is a shift, not a byte size as for dc and dcb: `ds.l 3` is 3 << 2 =
  // 12 bytes. Widening before the shift keeps the high bits for the limit test.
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
    // Names that start with a digit and the single letters a and x in either case cannot be
    // exported or imported. The error covers only that name; `continue` goes on with the next one
    // in the list.
    if (std::isdigit(static_cast<unsigned char>(t.text[0])) || t.text == "a" || t.text == "A" || t.text == "x" ||
        t.text == "X") {
      seterror(ctx, asmmsg(AsmMsg::badsymbol, t.text), true);
      continue;
    }
    AsmSymbol* sym = lookupsym(ctx, t.text);
    // Set for every accepted name, whichever directive it came from; writedebugsyms reads this
    // flag to tell public symbols from local ones.
    sym->flags |= objfile::kIndexed;
    // A symbol already defined in a section takes no attributes from the directive; the flags
    // below are for names not defined yet or defined without a section.
    if (isdefined(sym) && sym->section) continue;
    std::uint8_t defaults = static_cast<std::uint8_t>(objfile::kReferenced | (ctx.opt.a ? objfile::kAbsolute : 0));
    // Argument 2, used by xref.w, has no case of its own and adds nothing beyond the index flag.
    switch (row.arg) {
      case 1: sym->flags |= objfile::kZeroPage; break;
      case 3: sym->flags |= defaults & (objfile::kLongSym | objfile::kCodeSym); break;
      case 4: sym->flags |= objfile::kLongSym | objfile::kCodeSym; break;
      case 5: sym->flags |= objfile::kBitSym; break;
      case 6: sym->flags |= objfile::kBitSym | objfile::kZeroPage; break;
      default: break;
    }
  } while (peektoken(ctx).code == Tok::Comma && gettoken(ctx).code == Tok::Comma);
}

// base-statement = "base" expr
void dobase(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  // The operand is read in decimal whatever base is in force; under base 16, `base 10` would
  // otherwise mean 16. The old base is put back before the check, so a bad operand leaves it
  // unchanged.
  int saved = ctx.basedefault;
  ctx.basedefault = 10;
  AsmValue v = evalexpr(ctx);
  ctx.basedefault = saved;
  if (!v.absolute() || (v.value != 2 && v.value != 8 && v.value != 10 && v.value != 16)) {
    seterror(ctx, asmmsg(AsmText::invalidbase));
    return;
  }
  ctx.basedefault = v.value;
}

// Raising the scope number is the whole effect; no operand is read.
void dolocal(AsmContext& ctx, const DirectiveRow&, const std::string&) { ++ctx.scope; }

// fail-statement = "fail" (string | expr)
void dofail(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  Token t = gettoken(ctx);
  if (t.code == Tok::String) {
    seterror(ctx, std::string(t.text));
    return;
  }
  // The token is returned before the end test, so a bare `fail` is recognised and an expression is
  // evaluated from its first token.
  ungettoken(ctx, t);
  if (atend(ctx)) {
    seterror(ctx, asmmsg(AsmText::failbare));
    return;
  }
  AsmValue v = evalexpr(ctx);
  seterror(ctx, asmmsg(AsmText::failvalue, {std::to_string(static_cast<int>(v.value))}));
}

// messg-statement = "messg" string
void domessg(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  Token t = gettoken(ctx);
  if (t.code != Tok::String) {
    seterror(ctx, asmmsg(AsmMsg::syntax));
    return;
  }
  // Later passes run the same line again, so the text is printed in the first pass only. It is
  // written by length and needs no terminating zero.
  if (ctx.passno == 1 && !ctx.quiet) {
    std::fwrite(t.text.data(), 1, t.text.size(), stdout);
    std::fputc('\n', stdout);
  }
}

// The operands are dropped unread, so the directive has no effect.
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
  // The newline is added in any case, so `.info` without a string emits just an empty line.
  emitinfo(ctx, text + "\n");
}

// What the argument means depends on the handler: a byte size for dc and dcb, a shift for ds, a
// flag choice for doxdef, a record type for dodebug. A new row must follow its handler's reading.
const DirectiveRow kDirectives[] = {
    {"equ", doequ, 0, kDirective | kNeedsLabel},
    {"set", doequ, 1, kDirective | kNeedsLabel},
    {"#define", dodefine, 0, kDirective},
    {"lit", dolit, 0, kDirective | kNeedsLabel},
    {"macro", domacro, 0, kDirective | kNeedsLabel},
    {"dc", dodc, 1, kDirective},
    {"dc.b", dodc, 1, kDirective},
    {"fcb", dodc, 1, kDirective},
    {"fcc", dodc, 1, kDirective},
    {"dc.w", dodc, 2, kDirective},
    {"fdb", dodc, 2, kDirective},
    {"dc.l", dodc, 4, kDirective},
    {"dcb", dodcb, 1, kDirective},
    {"dcb.b", dodcb, 1, kDirective},
    {"dcb.w", dodcb, 2, kDirective},
    {"dcb.l", dodcb, 4, kDirective},
    {"ds", dods, 0, kDirective},
    {"ds.b", dods, 0, kDirective},
    {"rmb", dods, 0, kDirective},
    {"ds.w", dods, 1, kDirective},
    {"ds.l", dods, 2, kDirective},
    {"xdef", doxdef, 3, kDirective},
    {"xref", doxdef, 3, kDirective},
    {"xrefb", doxdef, 1, kDirective},
    {"xref.b", doxdef, 1, kDirective},
    {"xref.w", doxdef, 2, kDirective},
    {"xref.l", doxdef, 4, kDirective},
    {"xbit", doxdef, 5, kDirective},
    {"xbit.w", doxdef, 5, kDirective},
    {"xbit.b", doxdef, 6, kDirective},
    {"section", dosection, 0, kDirective},
    {"switch", doswitch, 0, kDirective},
    {"bsct", doswitch, 1, kDirective},
    {"org", doorg, 0, kDirective},
    {"offset", dooffset, 0, kDirective},
    {"even", doeven, 0, kDirective},
    {"align", doeven, 1, kDirective},
    {"save", dosave, 0, kDirective},
    {"restore", dosave, 1, kDirective},
    {"include", doinclude, 0, kDirective | kNotListed},
    {"#include", doinclude, 0, kDirective | kNotListed},
    {"end", doend, 0, kDirective},
    {"base", dobase, 0, kDirective},
    {"local", dolocal, 0, kDirective},
    {"fail", dofail, 0, kDirective},
    {"#error", dofail, 0, kDirective},
    {"messg", domessg, 0, kDirective},
    {"list", dolist, 0, kDirective | kNotListed},
    {"nolist", dolist, 1, kDirective | kNotListed},
    {"nol", dolist, 1, kDirective | kNotListed},
    {"clist", doswitchlist, 0, kDirective},
    {"dlist", doswitchlist, 1, kDirective},
    {"mlist", doswitchlist, 2, kDirective | kNotListed},
    {"page", dopage, 0, kDirective | kNotListed},
    {"nopage", dopage, 0, kDirective | kNotListed},
    {"plen", doplen, 0, kDirective | kNotListed},
    {"spc", dospc, 0, kDirective | kNotListed},
    {"title", dotitle, 0, kDirective | kNotListed},
    {"ttl", dotitle, 0, kDirective | kNotListed},
    {"subttl", dotitle, 0, kDirective | kNotListed},
    {"if", doif, 0, kDirective | kInFalse},
    {"ifne", doif, 0, kDirective | kInFalse},
    {"ifeq", doif, 1, kDirective | kInFalse},
    {"iflt", doif, 2, kDirective | kInFalse},
    {"ifle", doif, 3, kDirective | kInFalse},
    {"ifgt", doif, 4, kDirective | kInFalse},
    {"ifge", doif, 5, kDirective | kInFalse},
    {"ifc", doif, 6, kDirective | kInFalse},
    {"ifnc", doif, 7, kDirective | kInFalse},
    {"ifdef", doif, 8, kDirective | kInFalse},
    {"ifndef", doif, 9, kDirective | kInFalse},
    {"#if", doif, 0, kDirective | kInFalse},
    {"#ifdef", doif, 8, kDirective | kInFalse},
    {"#ifndef", doif, 9, kDirective | kInFalse},
    {"else", doelse, 0, kDirective | kInFalse},
    {"elsec", doelse, 0, kDirective | kInFalse},
    {"#else", doelse, 0, kDirective | kInFalse},
    {"endif", doendif, 0, kDirective | kInFalse},
    {"endc", doendif, 0, kDirective | kInFalse},
    {"#endif", doendif, 0, kDirective | kInFalse},
    {"endm", doendm, 0, kDirective | kEndsBody},
    {"endr", doendm, 0, kDirective | kEndsBody},
    {"repeat", dorepeat, 0, kDirective | kNotListed},
    {"repeatl", dorepeat, 1, kDirective | kNotListed},
    {"irp", dorepeat, 1, kDirective | kNotListed},
    {"mexit", doexit, 0, kDirective | kNotListed},
    {"rexit", doexit, 0, kDirective | kNotListed},
    {"tabs", dotabs, 0, kDirective},
    {"funa", dofuna, 0, kDirective | kNotListed},
    {".source", dosource, 0, kDirective},
    {".sfile", dosfile, 0, kDirective | kNotListed},
    {".info", doinfo, 0, kDirective | kNotListed},
    {".dcall", dodebug, debuginfo::kCall, kDebugDirective},
    {".dentry", dodebug, debuginfo::kEntry, kDebugDirective},
    {".dtable", dodebug, debuginfo::kTable, kDebugDirective},
    {".dquit", dodebug, debuginfo::kQuit, kDebugDirective},
    {".dline", dodebug, debuginfo::kLine, kDebugDirective},
    {".dendfn", dodebug, debuginfo::kFuncEnd, kDebugDirective},
    {".dstart", dodebug, debuginfo::kFuncStart, kDebugDirective},
    {".dfile", dodebug, debuginfo::kFileMarker, kDebugDirective},
    {".dstring", dodebug, debuginfo::kString, kDebugDirective},
    {".dopt", dodebug, debuginfo::kOption, kDebugDirective},
};
// Adding or removing a row means changing this count too, or the build stops here.
static_assert(sizeof kDirectives / sizeof kDirectives[0] == 102);

}  // namespace

// Each name entry keeps a pointer into the table, so the loop must bind by reference; a copied row
// would leave the pointer dangling after its turn.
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
  // Where nothing was pushed back, a word that is no string is left in the line as it stands
  // (with no error of its own latched), so that a caller can take the line's rest unquoted.
  Scanner& s = ctx.scan;
  // Moving the position back can undo a read only if the token comes straight from the line, not
  // from pushed-back tokens or an open literal.
  bool plain = s.nback == 0 && s.literals.empty();
  std::size_t before = s.pos;
  bool latched = ctx.lineerror;
  Token t = gettoken(ctx);
  if (t.code != Tok::String) {
    // Tested again because reading the token may itself have opened a literal; the saved position
    // would not undo that, so the token is pushed back instead.
    if (plain && s.literals.empty()) {
      s.pos = before;
      ctx.lineerror = latched;
    } else {
      ungettoken(ctx, t);
    }
    return false;
  }
  // The caller's string is written only on success; after a false return it holds what it held
  // before.
  out.assign(t.text);
  return true;
}

}  // namespace ca05
