// The record writers of the intermediate file: the header, file names and lines, symbol names,
// definitions, references, storage and the space modifiers. Records are encoded into the
// context's buffer through the codec and flushed to the output as they grow and at the end.
//
// No length field may wrap: an identifier longer than a SymbolName holds was refused when it
// was declared (and is cut here only as a guard), file names keep their last 254 characters,
// and a line above 32767 is written as 32767 so that it never sets the loop mark.
#include <algorithm>
#include <cstring>

#include "parser/context.h"
#include "support/options.h"
#include "support/process.h"

namespace cp05 {

namespace {

constexpr std::size_t kFlushAt = 1 << 16;

void maybeflush(CpContext& ctx) {
  if (ctx.ir.bytes.size() >= kFlushAt) flushir(ctx);
}

std::string cuttext(std::string_view text) {
  if (text.size() > ir::kMaxNameText) text = text.substr(text.size() - ir::kMaxNameText);
  return std::string(text);
}

}  // namespace

ir::SymbolName irsymname(const CpContext& ctx, const Symbol* s) {
  ir::SymbolName n;
  n.hastext = true;
  n.text = s->name ? s->name->text : std::string();
  if (n.text.size() > ir::kMaxNameText) n.text.resize(ir::kMaxNameText);
  if (s->kind == kKStatic) n.label = static_cast<std::uint16_t>(s->value);
  else if (s->kind == kKAlias && (s->flags & kFFnLocal)) n.label = static_cast<std::uint16_t>(ctx.functionnumber);
  const TypeNode* t = s->type;
  if (t && t->code == kTyFunction) {
    const TypeNode* r = t->sub;
    n.cls = r == &ctx.builtin.dbl                                                ? ir::kClassFunctionDouble
            : r && (r->code == kTyStruct || r->code == kTyUnion)                       ? ir::kClassFunctionRecord
                                                                                   : ir::kClassFunction;
  } else {
    n.cls = ir::kClassObject;
    if (t && t->code == kTyBool) n.cls |= ir::kClassBit;
  }
  if ((s->space & kSMemory) == kSFar) n.cls |= ir::kClassFar;
  if (s->kind == kKAlias) n.cls |= ir::kClassAlias;
  return n;
}

void flushir(CpContext& ctx) {
  ctx.out.write(ctx.ir.bytes);
  ctx.ir.bytes.clear();
}

// The header names the parser and every option in effect that the code generator may care for.
void putheader(CpContext& ctx) {
  const CpOptions& o = ctx.opt;
  std::vector<std::string> s = {support::progname(), "V4.8.34", "27 Apr 2010"};
  struct Flag {
    int CpOptions::*option;
    const char* word;
  };
  static constexpr Flag kFirst[] = {
      {&CpOptions::ad, "ad"},
      {&CpOptions::c99, "c99"},
      {&CpOptions::cc, "cc"},
      {&CpOptions::cp, "cp"},
  };
  static constexpr Flag kLater[] = {
      {&CpOptions::nb, "nb"},
      {&CpOptions::nc, "nc"},
      {&CpOptions::ne, "ne"},
      {&CpOptions::np, "np"},
      {&CpOptions::ns, "ns"},
      {&CpOptions::pb, "pb"},
      {&CpOptions::p, "p"},
      {&CpOptions::rb, "rb"},
      {&CpOptions::sa, "sa"},
      {&CpOptions::u, "u"},
  };
  for (const Flag& f : kFirst)
    if (o.*f.option) s.push_back(f.word);
  for (const auto& d : o.defines.entries())
    if (!std::string_view(d.text).starts_with("__VERS__")) s.push_back("d " + d.text);
  s.push_back("f");
  for (const auto& h : o.headers.entries()) s.push_back("h " + h.text);
  if (o.m) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "m 0x%04x", static_cast<unsigned>(o.m) & 0xFFFF);
    s.push_back(buf);
  }
  for (const Flag& f : kLater)
    if (o.*f.option) s.push_back(f.word);
  if (o.xx) s.push_back("xx");
  else if (o.x) s.push_back("x");
  std::uint8_t bits = ir::kOptFloatDouble | ir::kOptNoPromotion;
  if (o.x) bits |= ir::kOptDebug;
  if (o.xd) bits |= ir::kOptDataDebug;
  ctx.ir.bytes += ir::header(bits, s);
}

void putfilename(CpContext& ctx, const std::string& name) {
  if (ctx.irfilewritten && name == ctx.irfile) return;
  ctx.irfile = name;
  ctx.irfilewritten = true;
  ir::SymbolName n;
  n.hastext = true;
  if (ctx.opt.xp) {
    std::size_t sep = support::lastpathsep(name);
    std::string dir = sep == std::string::npos ? std::string() : name.substr(0, sep + 1);
    std::string base = sep == std::string::npos ? name : name.substr(sep + 1);
    n.text = cuttext(base + '\0' + dir);
  } else {
    n.text = cuttext(name);
  }
  ctx.ir.byte(ir::kRFile);
  ctx.ir.name(n);
}

void putline(CpContext& ctx, long line) {
  if (line > ir::kMaxLine) {
    diagmsg(ctx, CpMsg::linetoolarge);
    line = ir::kMaxLine;
  }
  ctx.ir.byte(ir::kRLine);
  ctx.ir.word(static_cast<std::uint16_t>(line));
}

// #asm text as records of at most one string's length each; empty text still gives one.
void putasmrecords(CpContext& ctx, std::string_view text) {
  do {
    std::size_t n = std::min(text.size(), ir::kMaxString);
    ctx.ir.byte(ir::kRAsm);
    ctx.ir.string(text.substr(0, n));
    text.remove_prefix(n);
  } while (!text.empty());
}

bool putsymname(CpContext& ctx, const Symbol* s) { return ctx.ir.name(irsymname(ctx, s)); }

// The bytes of an absolute-address object, for the equate's first byte: at most 255 (255 for
// any object of 255 bytes or more), 1 for one whose size is not known (its first byte at
// least), 0 for a function.
namespace {
std::uint8_t aliasbytes(CpContext& ctx, const Symbol* s) {
  if (s->type->code == kTyFunction) return 0;
  std::int32_t size = typesize(ctx, s->type, true);
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(size, 1, ir::kMaxEquateBytes));
}
}  // namespace

// An absolute-address object is an equate, with its bytes (the linker keeps the bytes it lays
// out away from them); an object with a space word carries it.
void putsymdef(CpContext& ctx, const Symbol* s) {
  if (s->kind == kKAlias) {
    ctx.ir.byte(ir::kREquate);
    ctx.ir.byte(aliasbytes(ctx, s));
    putsymname(ctx, s);
    ctx.ir.longword(s->value);
  } else if (s->space) {
    ctx.ir.byte(ir::kRObjectSpace);
    ctx.ir.byte(0);
    ctx.ir.word(s->space);
    putsymname(ctx, s);
  } else {
    ctx.ir.byte(ir::kRObject);
    ctx.ir.byte(0);
    putsymname(ctx, s);
  }
  maybeflush(ctx);
}

// mode 0: external reference; 1: public definition; 0x800: function start.
void putxref(CpContext& ctx, const Symbol* s, int mode) {
  if (s->name && s->name->text == "_asm") return;
  if ((s->space & kSFunction) && (s->space & kSInline) && s->value != 0) return;
  std::int32_t size = 0;
  const TypeNode* t = s->type;
  if (t->code == kTyFunction) {
    if (t->sub && (t->sub->code == kTyStruct || t->sub->code == kTyUnion)) size = typesize(ctx, t->sub, true);
  } else if (mode == 1 && t->code != kTyVoid) {
    size = typesize(ctx, t, true);
  }
  ctx.ir.byte(mode == 0 ? ir::kRExtern : mode == 1 ? ir::kRPublic : ir::kRFunction);
  putsymname(ctx, s);
  ctx.ir.word(s->space);
  ctx.ir.longword(size);
  maybeflush(ctx);
}

void putreserve(CpContext& ctx, std::int32_t size) {
  ctx.ir.byte(ir::kRReserve);
  ctx.ir.longword(size);
}

void putend(CpContext& ctx) { ctx.ir.byte(ir::kREndData); }

// Every user modifier not yet written, in the order of its bit (0x0080 first).
void putspaces(CpContext& ctx) {
  std::vector<Symbol*> pending;
  for (Symbol* s = ctx.spaces; s; s = s->next)
    if (!(s->flags & kFDefined)) pending.push_back(s);
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    ir::SymbolName n;
    n.hastext = true;
    n.text = (*it)->name->text;
    ctx.ir.byte(ir::kRSpace);
    ctx.ir.name(n);
    (*it)->flags |= kFDefined;
  }
}

// The pool constants that got a label: each form of a floating constant that a leaf asked for
// (labels base, base + 2, base + 4, base + 6 for the form bits 1, 2, 4, 8), and each string.
void putpending(CpContext& ctx) {
  struct Form {
    std::uint8_t bit;
    std::uint8_t size;
  };
  static constexpr Form kForms[] = {{1, 2}, {2, 2}, {4, 4}, {8, 8}};
  auto poollabel = [&](std::int32_t label) {
    ir::SymbolName n;
    n.label = static_cast<std::uint16_t>(label);
    ctx.ir.byte(ir::kRPoolLabel);
    ctx.ir.byte(0);
    ctx.ir.word(0);
    ctx.ir.name(n);
  };
  for (PoolConstant* p = ctx.pool; p; p = p->next) {
    if (!p->label) continue;
    if (p->formsneeded) {
      double value = 0;
      if (p->data.size() == sizeof value) std::memcpy(&value, p->data.data(), sizeof value);
      for (std::size_t i = 0; i < std::size(kForms); ++i) {
        const Form& f = kForms[i];
        if (!(p->formsneeded & f.bit) || (p->formswritten & f.bit)) continue;
        poollabel(p->label + 2 * static_cast<std::int32_t>(i));
        ctx.ir.byte(ir::kRReal);
        ctx.ir.byte(f.size);
        ctx.ir.real(value);
        putend(ctx);
        p->formswritten |= f.bit;
      }
      continue;
    }
    if (p->formswritten & 0x80) continue;
    poollabel(p->label);
    if (p->data.empty()) {
      ctx.ir.byte(ir::kRInt);
      ctx.ir.byte(1);
      ctx.ir.longword(0);
    } else {
      ctx.ir.datarun(p->data);
    }
    putend(ctx);
    p->formswritten |= 0x80;
  }
}

}  // namespace cp05
