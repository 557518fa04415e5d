// Debug information: debug records and the data of the `.debug` section.
//
// Records are made by the debug directives and, under -x, by the assembler itself: a line
// record before each instruction, a range and a function record around section changes, and
// a range record at the end of each pass. The first pass builds the record list; later passes
// compare with it, and a record whose length or type changed asks for another pass. Under -x
// a built-in prologue macro writes a file descriptor into `.debug` at the start of each pass,
// and `writedebugsyms` ends each pass with the table of global symbols (with -xx).
#include <algorithm>

#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

constexpr const char* kPrologue[] = {
    " switch .debug\n",
    " .dfile \"\\1\"\n",
    "\\@1: dc.l \\@2,\\@3\n",
    "\\@2: dc.b \"\\1\",0,$8A\n",
    "\\@3: dc.l 0,\\@1,0,1,\\2,0,0\n",
    " switch .text\n",
    " .dstart \"\\1~:1-1\"\n",
};

AsmSection* debugsection(AsmContext& ctx) { return sectionnamed(ctx, ".debug"); }

AsmValue pointer(AsmSection* s, std::uint32_t address) {
  AsmValue v;
  v.value = static_cast<std::int32_t>(address);
  v.section = s;
  v.kind = kRelAddr;
  return v;
}

AsmValue number(std::int32_t n) {
  AsmValue v;
  v.value = n;
  return v;
}

bool qualifies(const AsmSymbol& s, const AsmSection* debug) {
  return isdefined(&s) && (s.flags & (objfile::kReferenced | objfile::kIndexed)) && !(s.state & (kPredefined | kSetSym | kRegister | kLocalLabel | kLiteral)) &&
         !(s.state & kAlias) && s.section != debug;
}

// A symbol's type word by its size, in the tables' order (code byte first): a label, an
// unsigned char, short or long, or an array of unsigned char whose dimension is its size word.
std::uint32_t typeword(std::uint32_t size) {
  using namespace debuginfo;
  switch (size) {
    case 0: return storedtype(kTcLabel);
    case 1: return storedtype(kTcUChar);
    case 2: return storedtype(kTcUShort);
    case 4: return storedtype(kTcULong);
    default: return storedtype(derivationfield(0, kDvArray) | kTcUChar);
  }
}

// Line numbers count from 1 (0 before the first line).
std::uint32_t linenumber(long line) { return static_cast<std::uint32_t>(line); }

bool needssizeword(std::uint32_t size) { return size == 3 || size > 4; }

void writedebugsyms(AsmContext& ctx) {
  AsmSection* debug = debugsection(ctx);
  if (!debug) return;
  AsmSection* saved = ctx.cur;
  ctx.cur = debug;
  std::vector<const AsmSymbol*> syms;
  if (ctx.opt.xx)
    for (const AsmSymbol& s : ctx.symbols)
      if (qualifies(s, debug)) syms.push_back(&s);
  if (syms.empty()) {
    emitlong(ctx, number(0));
    ctx.cur = saved;
    return;
  }
  std::uint32_t base = debug->address();
  emitlong(ctx, pointer(debug, base + 4));
  std::uint32_t strings = base + 4 + debuginfo::kLeSize * static_cast<std::uint32_t>(syms.size()) + 4;
  std::vector<std::uint32_t> nameat, sizeat;
  for (const AsmSymbol* s : syms) {
    nameat.push_back(strings);
    strings += static_cast<std::uint32_t>(s->name.size()) + 2;
    sizeat.push_back(needssizeword(s->size) ? strings : 0);
    if (needssizeword(s->size)) strings += 4;
  }
  for (std::size_t i = 0; i < syms.size(); ++i) {
    const AsmSymbol* s = syms[i];
    emitlong(ctx, pointer(debug, nameat[i]));
    AsmValue address = number(s->value);
    if (!(s->flags & objfile::kAbsolute) && s->section) {
      address.section = s->section;
      address.kind = kRelAddr;
    }
    emitlong(ctx, address);
    emitlong(ctx, number(static_cast<std::int32_t>(typeword(s->size))));
    emitlong(ctx, sizeat[i] ? pointer(debug, sizeat[i]) : number(0));
  }
  emitlong(ctx, number(0));
  for (const AsmSymbol* s : syms) {
    for (char c : s->name) emitbyte(ctx, static_cast<std::uint8_t>(c));
    emitbyte(ctx, 0);
    bool pub = (s->flags & objfile::kIndexed) != 0;
    emitbyte(ctx, s->size == 0 ? (pub ? debuginfo::kScGlobal : debuginfo::kScLocal) : (pub ? debuginfo::kScExtern : debuginfo::kScStatic));
    if (needssizeword(s->size)) emitlong(ctx, number(static_cast<std::int32_t>(s->size)));
  }
  ctx.cur = saved;
}

}  // namespace

bool xon(const AsmContext& ctx) { return ctx.xactive && !ctx.xoff; }

std::string debugfilename(const AsmContext& ctx) {
  return displayname(ctx, ctx.linefile ? ctx.linefile->name : ctx.source);
}

void buildprologue(AsmContext& ctx) {
  ctx.prologue = std::make_shared<Macro>();
  for (const char* line : kPrologue) {
    std::string text = line;
    if (ctx.opt.m) {
      std::size_t colon = text.find(": ");
      if (text.rfind("\\@", 0) == 0 && colon != std::string::npos) text[colon] = ' ';
    }
    ctx.prologue->body.push_back(text);
  }
}

void startdebug(AsmContext& ctx) {
  if (ctx.passno == 1 || ctx.debugdiffers) {
    ctx.debug.clear();
    ctx.debugrebuild = true;
  } else {
    ctx.debugrebuild = false;
  }
  ctx.debugpos = 0;
  ctx.debugdiffers = false;
  ctx.dbgfuncstart = 1;
  if (!xon(ctx)) return;
  if (!ctx.prologue) buildprologue(ctx);
  std::string name = displayname(ctx, ctx.source);
  std::shared_ptr<Macro> prologue = ctx.prologue;
  if (name.find('"') != std::string::npos) {
    // The prologue quotes the name: a name holding '"' is quoted with '\'' instead, and one
    // holding both quotes cannot be written at all (reported once, as a file-level error).
    if (name.find('\'') != std::string::npos) {
      if (ctx.passno == 1) {
        fileerror(ctx, ctx.source, asmmsg(AsmText::bothquotes));
        ++ctx.errors;
      }
      return;
    }
    prologue = std::make_shared<Macro>(*ctx.prologue);
    for (std::string& line : prologue->body) std::replace(line.begin(), line.end(), '"', '\'');
  }
  auto e = std::make_unique<Expansion>();
  e->macro = prologue;
  e->args = {name, std::to_string(ctx.prevsourcelines)};
  e->invocation = ++ctx.invocation;
  e->savedmlist = ctx.mlist;
  pushexpansion(ctx, std::move(e));
}

void adddebug(AsmContext& ctx, std::string_view text, std::uint8_t type) {
  if (text.size() > objfile::kMaxName) text = text.substr(0, objfile::kMaxName);
  DebugRecord* rec;
  if (ctx.debugrebuild) {
    ctx.debug.push_back({0, type, nullptr, std::string(text)});
    rec = &ctx.debug.back();
  } else if (ctx.debugpos < ctx.debug.size()) {
    rec = &ctx.debug[ctx.debugpos];
    if (rec->text.size() != text.size() || rec->type != type) ctx.debugdiffers = true;
  } else {
    ctx.debug.push_back({0, type, nullptr, std::string(text)});
    rec = &ctx.debug.back();
    ctx.debugdiffers = true;
  }
  ++ctx.debugpos;
  rec->location = ctx.cur->address();
  rec->section = ctx.cur == &ctx.offsetsec ? nullptr : ctx.cur;
}

void lineinfo(AsmContext& ctx) {
  adddebug(ctx, debuginfo::encode(debuginfo::kLine, debuginfo::lineat(debugfilename(ctx), linenumber(ctx.linenumber))), debuginfo::kLine);
}

void sectionchange(AsmContext& ctx, bool after) {
  if (!xon(ctx)) return;
  std::string file = debugfilename(ctx);
  if (!after) {
    adddebug(ctx, debuginfo::encode(debuginfo::kFuncEnd, debuginfo::range(file, linenumber(ctx.dbgfuncstart), linenumber(ctx.linenumber))),
             debuginfo::kFuncEnd);
  } else {
    // A module start: a function record without a function name.
    std::uint32_t line = linenumber(ctx.linenumber);
    adddebug(ctx, debuginfo::encode(debuginfo::kFuncStart, debuginfo::funcrange(file, "", line, line)), debuginfo::kFuncStart);
    ctx.dbgfuncstart = ctx.linenumber;
  }
}

void enddebug(AsmContext& ctx) {
  if (!xon(ctx)) return;
  adddebug(ctx, debuginfo::encode(debuginfo::kFuncEnd, debuginfo::range(displayname(ctx, ctx.source), linenumber(ctx.dbgfuncstart), linenumber(ctx.sourcelines))),
           debuginfo::kFuncEnd);
  writedebugsyms(ctx);
}

// debug-statement = (".dcall" | ".dentry" | ... ) string | ".dopt" string "," expr
void dodebug(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  std::string text;
  if (!readstring(ctx, text)) {
    seterror(ctx, asmmsg(AsmMsg::missingstring));
    skiprest(ctx);
    return;
  }
  if (text.size() > objfile::kMaxName) {
    seterror(ctx, asmmsg(AsmText::stringtoolong));
    text.resize(objfile::kMaxName);
  }
  if (ctx.passno == 1 && xon(ctx) && ctx.linenumber != 0 && row.arg != debuginfo::kCall) {
    ctx.xoff = true;
    ctx.debug.erase(std::remove_if(ctx.debug.begin(), ctx.debug.end(), [](const DebugRecord& d) { return d.type != debuginfo::kCall; }),
                    ctx.debug.end());
    ctx.debugpos = ctx.debug.size();
    if (AsmSection* debug = debugsection(ctx)) {
      debug->data.clear();
      debug->relocs.clear();
      debug->loc = debug->mark = 0;
      debug->state &= static_cast<std::uint16_t>(~kInUse);
      dropsymbols(ctx, [debug](const AsmSymbol& s) { return s.section == debug; });
    }
  }
  adddebug(ctx, text, row.arg);
  if (row.arg == debuginfo::kOption) {
    if (gettoken(ctx).code != Tok::Comma) {
      seterror(ctx, asmmsg(AsmMsg::syntax));
      return;
    }
    AsmValue v = evalexpr(ctx);
    AsmSection* debug = debugsection(ctx);
    if (!debug) return;
    AsmSection* saved = ctx.cur;
    ctx.cur = debug;
    emitlong(ctx, v);
    ctx.cur = saved;
  }
}

}  // namespace ca05
