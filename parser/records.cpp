// The pools of the front-end records, the built-in type nodes, the identifier list with the
// index of its names, the scope-list lookup and the label counter.
#include "parser/context.h"

namespace cp05 {

Symbol* SymbolPool::make() {
  if (free_.empty()) return &records_.emplace_back();
  Symbol* s = free_.back();
  free_.pop_back();
  *s = Symbol{};
  return s;
}

// The twelve built-in types; every double is the 4-byte floating type, and plain char is the
// unsigned char node under -u.
void setupbuiltins(CpContext& ctx) {
  auto& b = ctx.builtin;
  struct Row {
    TypeNode CpContext::Builtins::*node;
    std::uint8_t code;
  };
  static constexpr Row kRows[] = {
      {&CpContext::Builtins::uchar, kTyUChar}, {&CpContext::Builtins::schar, kTyChar},
      {&CpContext::Builtins::ushort, kTyUShort}, {&CpContext::Builtins::sshort, kTyShort},
      {&CpContext::Builtins::uint, kTyUInt}, {&CpContext::Builtins::sint, kTyInt},
      {&CpContext::Builtins::ulong, kTyULong}, {&CpContext::Builtins::slong, kTyLong},
      {&CpContext::Builtins::flt, kTyFloat}, {&CpContext::Builtins::dbl, kTyFloat},
      {&CpContext::Builtins::voidt, kTyVoid}, {&CpContext::Builtins::boolt, kTyBool},
  };
  for (const Row& r : kRows) (b.*r.node).code = r.code;
  b.plainchar = ctx.opt.u ? &b.uchar : &b.schar;
}

Symbol* newsym(CpContext& ctx, Symbol** list, const Name* name, std::uint8_t kind, TypeNode* type) {
  Symbol* s = ctx.symbols.make();
  s->name = name;
  if (name) const_cast<Name*>(name)->declared = true;
  s->kind = kind;
  s->type = type;
  if (list == &ctx.idents) {
    pushident(ctx, s);
  } else {
    s->next = *list;
    *list = s;
  }
  return s;
}

// The identifier list holds every name in scope, the file's (thousands of functions and
// objects) below the blocks'. Each name keeps its newest symbol on the list, each symbol the
// next older one of its name, so a lookup walks only the symbols of its name; the serials
// tell where on the list a symbol lies.
void pushident(CpContext& ctx, Symbol* s) {
  s->next = ctx.idents;
  ctx.idents = s;
  s->serial = ++ctx.identserial;
  s->onidents = true;
  s->shadow = nullptr;
  if (s->name) {
    Name* n = const_cast<Name*>(s->name);
    s->shadow = n->newest;
    n->newest = s;
  }
}

void unnameident(Symbol* s) {
  if (s->onidents && s->name) {
    Name* n = const_cast<Name*>(s->name);
    Symbol** at = &n->newest;
    while (*at && *at != s) at = &(*at)->shadow;
    if (*at) *at = s->shadow;
  }
  s->name = nullptr;
  s->shadow = nullptr;
}

Symbol* popidents(CpContext& ctx, Symbol* mark) {
  if (ctx.idents == mark) return nullptr;
  Symbol* top = ctx.idents;
  Symbol* last = nullptr;
  for (Symbol* s = top; s != mark; s = s->next) {
    // Taken off newest first, each one is the newest of its name.
    if (s->name) const_cast<Name*>(s->name)->newest = s->shadow;
    s->onidents = false;
    s->shadow = nullptr;
    last = s;
  }
  last->next = nullptr;
  ctx.idents = mark;
  return top;
}

Symbol* lookup(const CpContext& ctx, const Name* name, Symbol* head, Symbol* end) {
  if (!name || !name->declared) return nullptr;
  long& steps = ctx.lookupsteps;
  if (head && head->onidents && (!end || end->onidents)) {
    std::uint32_t from = head->serial, to = end ? end->serial : 0;
    for (Symbol* s = name->newest; s; s = s->shadow) {
      ++steps;
      if (s->serial > from) continue;
      if (s->serial <= to) return nullptr;
      if (!(s->flags & kFHidden)) return s;
    }
    return nullptr;
  }
  for (Symbol* s = head; s != end; s = s->next) {
    ++steps;
    if (s->name == name && !(s->flags & kFHidden)) return s;
  }
  return nullptr;
}

inline constexpr int kMaxNesting = 256;

NestingGuard::NestingGuard(CpContext& ctx, CpMsg what) : ctx_(ctx), deep_(++ctx.nesting > kMaxNesting) {
  if (ctx.nesting == kMaxNesting + 1) diagmsg(ctx, what);
}

std::int32_t newlabel(CpContext& ctx) {
  ctx.label += 2;
  if (ctx.label > 0xFFFF) diagmsg(ctx, CpMsg::labellimit);
  return ctx.label;
}

}  // namespace cp05
