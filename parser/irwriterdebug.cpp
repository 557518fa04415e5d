// The C debug tables of -x, written as plain data records that the code generator places in
// the debug section unchanged: labels (213), 4-byte addresses of labels or null (200), 1- and
// 4-byte integers (137), bytes (148) and strings (187); 215 and 214 name the entries of files
// and functions.
//
// The tables are linked structures of labels. A file entry points at its name and at the
// chain of its function descriptors; each descriptor (next, file entry, name, first and last
// line, type word, type description, locals, called names) is found by its label. Every name
// has a name entry (description: label, name, class, type description) and a value entry
// (where it lives, its type word and the address of its type description). A struct, union or
// enumeration is described once per file section and only referred to after that.
//
// Every function keeps its parameters and locals in a frame of fixed place, the block named
// after the function with ".L" (cg05 writes `sta _f.L-1`; the linker lays the blocks out): the
// tables give them the classes of such frames (14 for a parameter, 16 for an auto) with the
// address of the block plus the offset, so the debugger reads them where the code keeps them,
// at any call depth. A function calling itself saves its frame elsewhere during the inner call,
// so the block always holds the innermost activation. A `register` local or parameter that took
// a register slot lives in one of the block's page-zero cells, whose offset only cg05 learns:
// its entry has the frame class too, at the address the code generator names after the block
// and the slot (`_f.LX`, `_f.LA`).
#include <algorithm>

#include "debuginfo/debuginfo.h"
#include "parser/context.h"
#include "parser/function.h"
#include "support/process.h"

namespace cp05 {

namespace {

using namespace debuginfo;

// The base codes of the type word, by the parser's type code.
struct BaseCode {
  std::uint8_t type;
  TypeCode base;
};
constexpr BaseCode kBaseCodes[] = {
    {kTyBool, kTcBool},
    {kTyChar, kTcSignedChar},
    {kTyUChar, kTcUChar},
    {kTyBits8, kTcCharField},
    {kTyShort, kTcShort},
    {kTyUShort, kTcUShort},
    {kTyInt, kTcInt},
    {kTyUInt, kTcUInt},
    {kTyBits16, kTcIntField},
    {kTyBitsInt, kTcIntField},
    {kTyLong, kTcLong},
    {kTyULong, kTcULong},
    {kTyBits32, kTcLongField},
    {kTyFloat, kTcFloat},
    {kTyDouble, kTcDouble},
    {kTyStruct, kTcStruct},
    {kTyUnion, kTcUnion},
    {kTyVoid, kTcVoid},
};
// An enumeration's base by the kind of its integer type: char, short, int, long.
constexpr TypeCode kEnumBase[] = {kTcCharEnum, kTcShortEnum, kTcIntEnum, kTcLongEnum};

struct DebugWriter {
  CpContext& ctx;

  void label(std::int32_t l) {
    ir::SymbolName n;
    n.label = static_cast<std::uint16_t>(l);
    ctx.ir.byte(ir::kRDbgLabel);
    ctx.ir.byte(0);
    ctx.ir.name(n);
  }
  void address(std::int32_t l) {
    ir::SymbolName n;
    n.label = static_cast<std::uint16_t>(l);
    ctx.ir.byte(ir::kRAddr4);
    ctx.ir.name(n);
    ctx.ir.longword(0);
  }
  void named(const ir::SymbolName& n, std::int32_t offset) {
    ctx.ir.byte(ir::kRAddr4);
    ctx.ir.name(n);
    ctx.ir.longword(offset);
  }
  void integer(std::uint8_t size, std::int32_t value) {
    ctx.ir.byte(ir::kRInt);
    ctx.ir.byte(size);
    ctx.ir.longword(value);
  }
  // The type word reads big-endian in the table: it is written code byte first.
  void word(std::uint32_t w) { integer(4, static_cast<std::int32_t>(storedtype(w))); }
  void text(std::string_view s) {
    if (s.size() > ir::kMaxNameText) s = s.substr(0, ir::kMaxNameText);
    ctx.ir.datarun(s);
  }
  void string(std::string_view s) {
    if (s.size() > ir::kMaxString) s = s.substr(0, ir::kMaxString);
    ctx.ir.byte(ir::kRDbgString);
    ctx.ir.string(s);
  }

  static const TypeNode* base(const TypeNode* t) {
    while (t && (t->code == kTyPointer || t->code == kTyFunction || t->code == kTyArray)) t = t->sub;
    return t;
  }
  // A _Bool parameter or automatic local: a bit of a frame byte, described by its bit word
  // as a bit-field is. A _Bool with static storage has a bit address and no such word.
  bool islocalbool(const TypeNode* t) const { return t && t->code == kTyBool && t != &ctx.builtin.boolt; }
  static bool isrecord(const TypeNode* t) {
    return t && (t->code == kTyStruct || t->code == kTyUnion || t->code == kTyEnum);
  }
  // Where a value entry points for the type's description; 0 when it has none.
  static std::int32_t descaddress(const TypeNode* t) {
    if (!t || !t->dbglabel) return 0;
    return isrecord(t) ? t->dbglabel + 2 : t->dbglabel;
  }

  // ---- description pass --------------------------------------------------------------------

  void describe(TypeNode* t) {
    if (!t) return;
    bool derived = t->code == kTyPointer || t->code == kTyFunction || t->code == kTyArray;
    if (derived) {
      t->dbglabel = static_cast<std::uint16_t>(newlabel(ctx));
      label(t->dbglabel);
      TypeNode* level = t;
      for (; level && (level->code == kTyPointer || level->code == kTyFunction || level->code == kTyArray);
           level = level->sub)
        integer(4, level->code == kTyPointer ? level->space : level->code == kTyArray ? level->dim : 0);
      describebase(level, true);
      return;
    }
    describebase(t, false);
  }

  void describebase(TypeNode* t, bool derived) {
    if (!t) return;
    if (t->code == kTyBits8 || t->code == kTyBits16 || t->code == kTyBitsInt || t->code == kTyBits32 || islocalbool(t)) {
      if (!derived) {
        t->dbglabel = static_cast<std::uint16_t>(newlabel(ctx));
        label(t->dbglabel);
      }
      // A _Bool that has its byte to itself (width 0 under -pb) is still read at its bit 0: the
      // word must not be 0, which would make the debugger take the address as a bit address.
      integer(4, t->bitoffset * 256 + (islocalbool(t) ? std::max<int>(t->width, 1) : t->width));
      return;
    }
    if (!isrecord(t)) return;
    // Already described in this section: a derivation list names the descriptor itself.
    if (t->dbglabel > ctx.dbg.sectionfirst) {
      if (derived) address(t->dbglabel);
      return;
    }
    std::int32_t d = newlabel(ctx);
    newlabel(ctx);  // d + 2, the entry that value entries point at
    t->dbglabel = static_cast<std::uint16_t>(d);
    label(d + 2);
    address(d);
    // Members chain oldest first; an enumeration's list ends at its last member.
    std::vector<Symbol*> members;
    for (Symbol* m = t->members; m; m = (m->flags & kFLast) ? nullptr : m->link) members.push_back(m);
    for (Symbol* m : members) nameentry(m);
    Symbol* tag = t->tag;
    std::int32_t tagentry = 0;
    bool made = false;
    if (!tag || tag->dbglabel <= ctx.dbg.sectionfirst) {
      tagentry = newlabel(ctx);
      label(tagentry);
      if (tag) {
        text(tag->name ? std::string_view(tag->name->text) : std::string_view());
        tag->dbglabel = static_cast<std::uint16_t>(tagentry);
      } else {
        integer(1, 0);  // the empty name
      }
      made = true;
    } else {
      tagentry = tag->dbglabel;
    }
    if (made) integer(1, t->code == kTyStruct ? kScStructTag : t->code == kTyUnion ? kScUnionTag : kScEnumTag);
    label(d);
    address(tagentry);
    for (Symbol* m : members) valueentry(m);
    // The end entry's second word is the size, an enumeration's too (its integer type's).
    address(0);
    integer(4, t->code == kTyEnum ? typesize(ctx, t, true) : t->size);
  }

  // ---- names -------------------------------------------------------------------------------

  // The debugger moves the arguments of a function returning a structure 2 bytes up (a
  // hidden argument on a stack), which is taken off every parameter's address again.
  std::int32_t argumentshift = 0;
  // Added to a parameter's frame offset besides: a function whose result goes through memory
  // (a structure, a union, a double) has the result's address in its frame's first byte, so
  // its parameters lie one byte further.
  std::int32_t paramshift = 0;

  // Whether the function's result comes back in registers (not a structure, a union or a
  // double, which go through memory).
  bool resultinregs = true;

  // A register slot is a cell of the frame, so every parameter has the frame class, and
  // every local too. The first parameter arrives in A or X:A when it fits there (a value of
  // at most 2 bytes that is no structure or union, or a pointer) and the result comes back in
  // registers: the code stores it into the frame only after the function's start, so it is
  // marked (the class of the last parameter of a frame of its own) for the debugger, which
  // reads it from the registers until the frame reaches the function's locals record.
  bool arrivesinregisters(const Symbol* s) {
    if (!(s->flags & kFLast) || !resultinregs || !s->type) return false;
    const TypeNode* t = s->type;
    if (t->code == kTyStruct || t->code == kTyUnion) return false;
    return t->code == kTyPointer || typesize(ctx, t, true) <= 2;
  }

  // Debug classes of a name entry. Parameters and autos, the register slots' ones too, live in
  // frames of fixed place, whose classes the debugger reads at the address the entry gives.
  std::uint8_t debugclass(const Symbol* s) {
    switch (s->kind) {
      case kKPlain: case kKExtern: return kScExtern;
      case kKAlias: return kScAbsolute;
      case kKParam: case kKRegParam: return arrivesinregisters(s) ? kScFrameLastArgument : kScFrameArgument;
      case kKAuto: case kKRegister: case kKMerged: return kScFrameAuto;
      case kKEnumMember: return kScEnumMember;
      case kKStatic: return kScStatic;
      case kKMember: return kScMember;
      case kKTypedef: return kScTypedef;
    }
    return kScExtern;
  }

  void nameentry(Symbol* s) {
    s->dbglabel = static_cast<std::uint16_t>(newlabel(ctx));
    label(s->dbglabel);
    text(s->name ? std::string_view(s->name->text) : std::string_view());
    integer(1, debugclass(s));
    if (s->kind == kKEnumMember) return;
    describe(s->type);
  }

  // The function's frame block, or with a suffix a name the code generator defines beside it.
  ir::SymbolName frameblock(std::string_view suffix) {
    ir::SymbolName n;
    n.hastext = true;
    n.cls = ir::kClassObject;
    n.label = ctx.localblocklabel;
    n.text = ctx.localblock;
    n.text += suffix;
    return n;
  }

  void valueentry(Symbol* s) {
    address(s->dbglabel);
    TypeNode* t = s->type;
    switch (s->kind) {
      case kKEnumMember: {
        integer(4, s->value);
        const Symbol* last = s;
        while (!(last->flags & kFLast) && last->link) last = last->link;
        t = last->type;
        break;
      }
      case kKTypedef: integer(4, 0); break;
      case kKMember: integer(4, s->value); break;
      case kKParam:
      case kKAuto: named(frameblock(""), s->value + (s->kind == kKParam ? paramshift : 0)); break;
      // A local merged into another lives where that one does.
      case kKMerged: {
        const Symbol* home = s;
        for (int i = 0; home->kind == kKMerged && home->link && i < 64; ++i) home = home->link;
        named(frameblock(""), home->value + (home->kind == kKParam ? paramshift : 0));
        break;
      }
      // The slot's cell: storage kind 4 is the X slot, 8 the A slot.
      case kKRegister:
      case kKRegParam:
        named(frameblock(registerclass(s->space) == 4 ? "X" : "A"), s->kind == kKRegParam ? argumentshift : 0);
        break;
      default: named(irsymname(ctx, s), 0);
    }
    word(typeword(ctx, t));
    address(descaddress(t));
  }

  // Goto labels (-xx): the label's name, and where its statement begins.
  void labelname(Symbol* l) {
    l->dbglabel = static_cast<std::uint16_t>(newlabel(ctx));
    label(l->dbglabel);
    text(l->name ? std::string_view(l->name->text) : std::string_view());
    integer(1, kScLocal);
  }
  // The labelled statement's label is then written as a case label, which later passes keep.
  void labelvalue(Symbol* l) {
    address(l->dbglabel);
    address(l->stmt ? l->stmt->label : 0);
    if (l->stmt) l->stmt->sflags |= kSCaseLabel;
    word(kTcLabel);
    integer(4, 0);
  }

  bool listed(const Symbol* s) {
    if (s->kind == kKExtern || (s->kind == kKTypedef && !ctx.opt.xx)) return false;
    if (s->kind == kKAlias && ctx.opt.xu && !(s->flags & kFUsed)) return false;
    if (s->kind == kKStatic && !(s->flags & kFUsed)) return false;
    if (!s->type || s->type->code == kTyFunction || (s->flags & kFHidden)) return false;
    if (s->name && !s->name->text.empty() && s->name->text[0] == '.') return false;
    if (s->kind == kKAuto && !(s->flags & kFFramed)) return false;
    return true;
  }
};

// The blocks of a function body, outer ones first, as the frame layout walks them.
void collectblocks(const StmtNode* s, std::vector<const StmtNode*>& out) {
  if (!s) return;
  switch (s->kind) {
    case kStBlock:
      out.push_back(s);
      for (const StmtNode* t = s->body; t; t = t->succ) collectblocks(t, out);
      return;
    case kStIf: collectblocks(s->other, out); [[fallthrough]];
    case kStTestless:
    case kStDo:
    case kStFor:
    case kStSwitch:
    case kStWhile: collectblocks(s->body, out); return;
  }
}

}  // namespace

std::uint32_t typeword(CpContext& ctx, const TypeNode* t) {
  std::uint32_t w = 0;
  int level = 0;
  for (; t && (t->code == kTyPointer || t->code == kTyFunction || t->code == kTyArray); t = t->sub, ++level) {
    if (level == kMaxDerivations) {
      diagmsg(ctx, CpMsg::debugtoocomplex);
      return 0;
    }
    w |= derivationfield(level, t->code == kTyPointer ? kDvPointer : t->code == kTyFunction ? kDvFunction : kDvArray);
  }
  if (!t) return w;
  if (t->code == kTyEnum) {
    const TypeNode* i = t->sub ? t->sub : &ctx.builtin.sint;
    int kind = i->code == kTyChar || i->code == kTyUChar ? 0 : i->code == kTyShort || i->code == kTyUShort ? 1
               : i->code == kTyInt || i->code == kTyUInt                                            ? 2
                                                                                                    : 3;
    return w | kEnumBase[kind];
  }
  for (const auto& b : kBaseCodes)
    if (b.type == t->code) return w | b.base;
  return w;
}

// A file's entry: its name, its model byte and the head of its chain of functions.
void putdbgfile(CpContext& ctx, const std::string& file) {
  DebugWriter d{ctx};
  auto& g = ctx.dbg;
  g.file = file;
  g.lastline = 0;
  std::string shown = file;
  if (ctx.opt.xp) {
    std::size_t sep = support::lastpathsep(file);
    if (sep != std::string::npos) shown = file.substr(sep + 1);
  }
  ir::SymbolName n;
  n.hastext = true;
  n.text = shown.size() > ir::kMaxNameText ? shown.substr(shown.size() - ir::kMaxNameText) : shown;
  ctx.ir.byte(ir::kRDbgFile);
  ctx.ir.byte(0);
  ctx.ir.name(n);
  g.entry = newlabel(ctx);
  d.label(g.entry);
  std::int32_t name = newlabel(ctx);
  g.sectionfirst = name;
  g.chain = newlabel(ctx);
  d.address(name);
  d.address(g.chain);
  d.label(name);
  d.text(n.text);
  d.integer(1, kModelCompiler);
}

// The module pseudo-function that ends a file's chain of functions, lines 1 to `lastline`. Its
// descriptor's words go up to the derivation words; the caller writes the locals word.
void closechain(CpContext& ctx, long lastline) {
  DebugWriter d{ctx};
  d.label(ctx.dbg.chain);
  d.address(0);                                       // kFnNext: the last of the chain
  d.address(ctx.dbg.entry);                           // kFnFile
  d.address(0);                                       // kFnName: the file scope has none
  d.integer(4, 1);                                    // kFnFirstLine
  d.integer(4, static_cast<std::int32_t>(lastline));  // kFnLastLine
  d.integer(4, 0);                                    // kFnType
  d.address(0);                                       // kFnDerivs
}

void putdbgfunction(CpContext& ctx, const FunctionRecord& f) {
  Symbol* fn = f.function;
  const std::string& file = f.body && f.body->file ? *f.body->file : ctx.dbg.file;
  if (ctx.dbg.entry && ctx.dbg.file != file) {
    // The functions of another file (a header) end their file's chain, without names.
    closechain(ctx, ctx.dbg.lastline);
    DebugWriter{ctx}.address(0);
    ctx.dbg.entry = 0;
  }
  if (!ctx.dbg.entry) putdbgfile(ctx, file);
  DebugWriter d{ctx};
  const TypeNode* result = fn->type->sub;
  bool resultinregs = !(result && (result->code == kTyStruct || result->code == kTyUnion || result == &ctx.builtin.dbl));
  d.resultinregs = resultinregs;
  d.argumentshift = result && result->code == kTyStruct ? -2 : 0;
  d.paramshift = (resultinregs ? 0 : 1) + d.argumentshift;
  // The function's entry: name entry, then its descriptor on the file's chain.
  std::int32_t name = newlabel(ctx);
  d.label(name);
  d.text(fn->name ? std::string_view(fn->name->text) : std::string_view());
  d.integer(1, d.debugclass(fn));
  d.describe(fn->type->sub);
  ir::SymbolName entry;
  entry.hastext = true;
  entry.text = ctx.dbg.file + "~" + (fn->name ? fn->name->text : std::string());
  if (entry.text.size() > ir::kMaxNameText) entry.text.resize(ir::kMaxNameText);
  ctx.ir.byte(ir::kRDbgSymbol);
  ctx.ir.byte(0);
  ctx.ir.name(entry);
  std::int32_t next = newlabel(ctx);
  // The descriptor, word by word in the order of its layout (debuginfo's kFn offsets).
  d.label(ctx.dbg.chain);
  d.address(next);           // kFnNext
  d.address(ctx.dbg.entry);  // kFnFile
  d.address(name);           // kFnName
  ctx.dbg.chain = next;
  long endline = f.body ? f.body->endline : 0;
  ctx.dbg.lastline = std::max(ctx.dbg.lastline, endline);
  d.integer(4, static_cast<std::int32_t>(f.declline));  // kFnFirstLine
  d.integer(4, static_cast<std::int32_t>(endline));     // kFnLastLine
  d.word(typeword(ctx, fn->type->sub));                 // kFnType
  d.address(DebugWriter::descaddress(fn->type->sub));   // kFnDerivs
  // The parameters (newest first, as every scope lists its names), then the blocks' locals.
  std::vector<Symbol*> locals;
  for (Symbol* p = f.params; p; p = p->next)
    if ((p->kind == kKParam || p->kind == kKRegParam) && d.listed(p)) locals.push_back(p);
  std::vector<const StmtNode*> blocks;
  collectblocks(f.body, blocks);
  for (const StmtNode* b : blocks)
    for (Symbol* s = b->locals; s; s = s->next)
      if (d.listed(s)) locals.push_back(s);
  std::vector<Symbol*> labels;
  if (ctx.opt.xx)
    for (Symbol* l = f.gotolabels; l; l = l->next) labels.push_back(l);
  std::int32_t end = 0;
  // kFnLocals and kFnXrefs: the locals table (the value entries) and the cross-reference
  // block at the end of the function's tables.
  if (!locals.empty() || !labels.empty()) {
    std::int32_t values = newlabel(ctx);
    end = newlabel(ctx);
    d.address(values);
    d.address(end);
    for (Symbol* s : locals) d.nameentry(s);
    for (Symbol* l : labels) d.labelname(l);
    d.label(values);
    for (Symbol* s : locals) d.valueentry(s);
    for (Symbol* l : labels) d.labelvalue(l);
    d.address(0);
  } else {
    end = newlabel(ctx);
    d.address(0);
    d.address(end);
  }
  d.label(end);
  // The cross-reference block: the called names, their count (kXbCalls), then the referenced
  // data and theirs (kXbData); the names are string records, which take no room of their own.
  // They are the flagged symbols in scope, in the order of the identifier list (newest first);
  // a flagged symbol out of scope (a block's own) is never named.
  std::vector<Symbol*> named;
  for (Symbol* s : ctx.xrefnames)
    if (s->onidents) named.push_back(s);
  ctx.xrefnames.clear();
  std::sort(named.begin(), named.end(), [](const Symbol* a, const Symbol* b) { return a->serial > b->serial; });
  named.erase(std::unique(named.begin(), named.end()), named.end());
  for (std::uint32_t flag : {static_cast<std::uint32_t>(kFCallName), static_cast<std::uint32_t>(kFDataName)}) {
    std::int32_t count = 0;
    for (Symbol* s : named) {
      if (!(s->flags & flag)) continue;
      d.string(s->name ? std::string_view(s->name->text) : std::string_view());
      if (flag == kFCallName) s->flags &= ~static_cast<std::uint32_t>(kFCallName | kFDataName);
      else s->flags &= ~static_cast<std::uint32_t>(kFDataName);
      ++count;
    }
    d.integer(4, count);
  }
}

// The end of a file's tables: the module pseudo-function that closes the chain, the file's own
// names, and with -xx the texts of the macros it used.
void putdbgtable(CpContext& ctx, long lastline) {
  DebugWriter d{ctx};
  std::vector<Symbol*> names;
  for (Symbol* s = ctx.filesyms; s; s = s->filenext)
    if (d.listed(s)) names.push_back(s);
  // A file gets its entry with its first function, or here when it declared names to list.
  if (!ctx.dbg.entry) {
    if (names.empty()) return;
    putdbgfile(ctx, ctx.sourcename);
  }
  closechain(ctx, lastline);
  if (!names.empty()) {
    std::int32_t values = newlabel(ctx);
    d.address(values);
    for (Symbol* s : names) d.nameentry(s);
    d.label(values);
    for (Symbol* s : names) d.valueentry(s);
  }
  d.address(0);
  if (ctx.opt.xx)
    for (const auto& [name, body] : takeusedmacros(ctx)) {
      d.string("#" + name);
      d.text(body);
    }
  ctx.dbg.entry = 0;
}

}  // namespace cp05
