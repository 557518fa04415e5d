// The pools of the front-end records, the built-in type nodes, the scope-list lookup and the
// label counter.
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
  s->next = *list;
  *list = s;
  s->name = name;
  if (name) const_cast<Name*>(name)->declared = true;
  s->kind = kind;
  s->type = type;
  return s;
}

Symbol* lookup(const CpContext&, const Name* name, Symbol* head, Symbol* end) {
  if (!name || !name->declared) return nullptr;
  for (Symbol* s = head; s != end; s = s->next)
    if (s->name == name && !(s->flags & kFHidden)) return s;
  return nullptr;
}

inline constexpr int kMaxNesting = 256;

NestingGuard::NestingGuard(CpContext& ctx) : ctx_(ctx), deep_(++ctx.nesting > kMaxNesting) {
  if (ctx.nesting == kMaxNesting + 1) diagmsg(ctx, CpMsg::nestedtoodeep);
}

std::int32_t newlabel(CpContext& ctx) {
  ctx.label += 2;
  if (ctx.label > 0xFFFF) diagmsg(ctx, CpMsg::labellimit);
  return ctx.label;
}

}  // namespace cp05
