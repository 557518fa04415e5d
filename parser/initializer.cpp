// Initializers. The initializer of an object with static storage becomes data records in the
// order of the object's bytes while it is read: integers, reals, address constants, string
// bytes and reserved gaps, between the object's label and its end record. The initializer of
// an automatic object becomes an assignment statement of the block; an automatic aggregate
// with braces is copied from an anonymous static object written like any other.
//
// Lists may leave out inner braces: an unbraced inner list takes as many values as its type
// holds and leaves the rest to the list around it.
//
// A const object with static storage keeps the value its initializer gave it (a part per
// scalar, string and union, by byte offset), so that the expressions reading it read the value
// instead (exprassign.cpp).
#include <cmath>

#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

std::string_view text(const Name* n) { return n ? std::string_view(n->text) : std::string_view(); }

bool accept(CpContext& ctx, std::uint16_t code) {
  if (gettoken(ctx).code == code) return true;
  ungettoken(ctx);
  return false;
}

void expectclose(CpContext& ctx) {
  if (!accept(ctx, kRBrace)) diagmsg(ctx, CpMsg::missing, "}");
}

// Skips up to the '}' that closes a list already opened (the '}' stays unread).
void skiplist(CpContext& ctx) {
  int depth = 0;
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kEnd || (t.code == kRBrace && depth == 0)) return ungettoken(ctx);
    if (t.code == kLBrace) ++depth;
    else if (t.code == kRBrace) --depth;
  }
}

// ---- data records --------------------------------------------------------------------------

void putint(CpContext& ctx, std::int32_t value, std::int32_t size) {
  ctx.ir.byte(ir::kRInt);
  ctx.ir.byte(static_cast<std::uint8_t>(size));
  ctx.ir.longword(value);
}

void putreal(CpContext& ctx, double value, std::int32_t size) {
  ctx.ir.byte(ir::kRReal);
  ctx.ir.byte(static_cast<std::uint8_t>(size));
  ctx.ir.real(value);
}

void putgap(CpContext& ctx, std::int32_t size) {
  if (size > 0) putreserve(ctx, size);
}

// An address constant: a symbol's or a string's address plus an offset, or a plain number.
void putaddress(CpContext& ctx, const ExprNode* e, std::int32_t size) {
  ir::SymbolName name;
  if ((e->leaf & kLSymbol) && e->symbol) {
    name = irsymname(ctx, e->symbol);
  } else if ((e->leaf & kLString) && e->constant) {
    if (!e->constant->label) e->constant->label = static_cast<std::uint16_t>(newlabel(ctx));
    name.label = e->constant->label;
  }
  ctx.ir.byte(size == 1 ? ir::kRAddr1 : size == 2 ? ir::kRAddr2 : ir::kRAddr4);
  ctx.ir.name(name);
  ctx.ir.longword(e->value);
}

// A double as the target's 32-bit integer: a positive value as unsigned, any other as signed;
// values beyond the range saturate.
std::int32_t realtoint(double d) {
  if (std::isnan(d)) return 0;
  if (d > 0) return d >= 4294967295.0 ? -1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(d));
  return d <= -2147483648.0 ? INT32_MIN : static_cast<std::int32_t>(d);
}

std::int32_t unitsize(const TypeNode* t) {
  switch (tcode(t)) {
    case kTyBits8: return 1;
    case kTyBits32: return 4;
    default: return 2;
  }
}

// Where the value of the item being read is kept: the const object's value and the item's
// byte offset in the object (no value: nothing is kept).
struct Copy {
  ConstValue* value = nullptr;
  std::int32_t offset = 0;
  Copy at(std::int32_t more) const { return {value, offset + more}; }
  void add(ConstPart part) const {
    if (!value) return;
    part.offset = offset;
    value->parts.push_back(part);
  }
  void addleaf(CpContext& ctx, const ExprNode* leaf, TypeNode* t) const {
    ConstPart part;
    part.leaf = *leaf;
    part.leaf.type = t;
    part.size = typesize(ctx, t, true);
    add(part);
  }
};

void initializer(CpContext& ctx, TypeNode*& slot, bool outermost, Copy copy);

// scalar = ["{"] assign ["}"]
void initscalar(CpContext& ctx, TypeNode* t, Copy copy) {
  bool brace = accept(ctx, kLBrace);
  ExprNode* e = assignexpr(ctx);
  if (!e) {
    diagmsg(ctx, CpMsg::missinginitializer);
    e = intconst(ctx, 0, &ctx.builtin.sint);
  }
  if (tcode(e->type) == kTyArray || tcode(e->type) == kTyFunction) decay(ctx, e);
  substitute(ctx, &e);
  if (warningsenabled(ctx) && isarith(t) && isarith(e->type))
    checkassign(ctx, t, e->type, isintconst(e) ? std::optional<std::int32_t>(e->value) : std::nullopt);
  if (tcode(t) == kTyBool && tcode(e->type) != kTyBool) {
    if (isintconst(e)) e = intconst(ctx, e->value != 0, &ctx.builtin.sint);
    else diagmsg(ctx, CpMsg::invalidbitinit);
  }
  foldconst(ctx, e, 0);
  TypeNode* et = e->type;
  while (e->op == kOpCast && e->left) e = e->left;
  std::int32_t size = typesize(ctx, t, true);
  std::int32_t v = 0;
  double d = 0;
  bool address = false;
  if (tcode(t) == kTyVoid) {
    diagmsg(ctx, CpMsg::invalidvoidinit);
  } else if (!ispointer(t)) {
    if (ispointer(et)) {
      diagmsg(ctx, CpMsg::invalidinit);
    } else if (isintconst(e) || isfloatconst(e)) {
      if (isintconst(e)) {
        v = e->value;
        // The constant's own type says how its 32 bits read.
        d = isunsignedtype(e->type) ? static_cast<double>(static_cast<std::uint32_t>(v)) : static_cast<double>(v);
      } else {
        d = floatvalue(e);
        v = realtoint(d);
      }
      if (isfloating(t)) {
        // An integer becomes the float the conversion gives, in the object and in its copy.
        ExprNode* f = floatconst(ctx, d, t);
        putreal(ctx, floatvalue(f), size);
        copy.addleaf(ctx, f, t);
      } else {
        putint(ctx, cutto(v, t), size);
        copy.addleaf(ctx, intconst(ctx, cutto(v, t), t), t);
      }
    } else if (isaddrleaf(e)) {
      address = true;
    } else {
      diagmsg(ctx, CpMsg::invalidinitexpr);
    }
  } else if (isintconst(e) && e->value == 0) {
    putint(ctx, 0, size);
    copy.addleaf(ctx, intconst(ctx, 0, t), t);
  } else if (!isaddrleaf(e) || !(isintconst(e) || assignable(ctx, t, et)) ||
             ((e->leaf & kLSymbol) && e->symbol && e->symbol->kind == kKAuto)) {
    diagmsg(ctx, CpMsg::invalidptrinit);
  } else if (isintconst(e)) {
    // A number as an address: its low bytes, as many as the pointer has.
    std::int32_t a = size >= 4 ? e->value : static_cast<std::int32_t>(static_cast<std::uint32_t>(e->value) & maskof(8 * size));
    putint(ctx, a, size);
    copy.addleaf(ctx, intconst(ctx, a, t), t);
  } else {
    address = true;
  }
  if (address) {
    if (ispointer(e->type) && typesize(ctx, e->type, true) > size) {
      diagmsg(ctx, CpMsg::invalidptrinit);
    } else {
      putaddress(ctx, e, size);
      copy.addleaf(ctx, e, t);
    }
  }
  if (brace) expectclose(ctx);
}

bool ischartype(const TypeNode* t) { return tcode(t) == kTyChar || tcode(t) == kTyUChar; }

// array = string | ["{"] initializer {"," initializer} [","] ["}"]
void initarray(CpContext& ctx, TypeNode*& slot, bool outermost, Copy copy) {
  TypeNode* a = slot;
  TypeNode* element = a->sub;
  std::int32_t n = a->dim;
  bool brace = accept(ctx, kLBrace);
  const Token& t = gettoken(ctx);
  if (t.code == kString && ischartype(element)) {
    const std::string& chars = t.constant ? t.constant->data : std::string();
    auto l = static_cast<std::int32_t>(chars.size());
    if (n == 0) {
      n = l + 1;
      slot = ctx.types.make(a->code, element, true);
      slot->dbglabel = a->dbglabel;
      slot->dim = n;
    }
    if (l <= n && t.constant) {
      ConstPart part;
      part.size = n;
      part.string = t.constant;
      copy.add(part);
    }
    if (l > n) {
      diagmsg(ctx, CpMsg::stringtoolong);
    } else if (l < n) {
      ctx.ir.datarun(chars);  // the reader adds the terminating zero
      putgap(ctx, n - l - 1);
    } else {
      for (char c : chars) putint(ctx, static_cast<unsigned char>(c), 1);
    }
    if (brace) expectclose(ctx);
    return;
  }
  ungettoken(ctx);
  if (!brace && outermost) diagmsg(ctx, CpMsg::missinginitbrace);
  std::int32_t k = 0;
  std::int32_t esize = typesize(ctx, element, true);
  for (;;) {
    if (accept(ctx, kRBrace)) {
      ungettoken(ctx);
      break;
    }
    TypeNode* et = element;
    initializer(ctx, et, false, copy.at(k * esize));
    ++k;
    if (!brace && !outermost && n && k == n) break;
    if (!accept(ctx, kComma)) break;
  }
  if (n == 0) {
    slot = ctx.types.make(a->code, element, true);
    slot->dbglabel = a->dbglabel;
    slot->dim = k;
  } else if (k > n) {
    diagmsg(ctx, CpMsg::toomanyinits);
  } else {
    putgap(ctx, (n - k) * esize);
  }
  if (brace) {
    if (k == 0) diagmsg(ctx, CpMsg::missinginitializer);
    expectclose(ctx);
  }
}

// The members of a record that take values, in order (overlaid members and unnamed
// bit-fields do not).
Symbol* nextmember(Symbol* m) {
  while (m && ((m->flags & kFOverlay) || (!m->name && isbitfield(m->type)))) m = m->link;
  return m;
}

// bit-field = constant: its value cut to the field's width, in place in the field's unit.
std::uint32_t initbitfield(CpContext& ctx, const Symbol* m, Copy copy) {
  std::int32_t x = 0;
  constantexpr(ctx, x);
  // A _Bool member (a field whose type remembers the _Bool) holds the truth of its value.
  const TypeNode* sub = plain(m->type)->sub;
  if (sub && sub->code == kTyBool) x = x != 0;
  auto field = static_cast<std::uint32_t>(x) & maskof(plain(m->type)->width);
  ConstPart part;
  part.leaf = *intconst(ctx, static_cast<std::int32_t>(field), m->type);
  part.size = unitsize(m->type);
  copy.add(part);
  return field << plain(m->type)->bitoffset;
}

// record = ["{"] initializer {"," initializer} [","] ["}"]; bit-fields gather in their unit.
void initstruct(CpContext& ctx, TypeNode* t, bool outermost, Copy copy) {
  bool brace = accept(ctx, kLBrace);
  if (!brace && outermost) diagmsg(ctx, CpMsg::missinginitbrace);
  if (!t->complete || !t->members) {
    diagmsg(ctx, CpMsg::unknownstruct);
    if (brace) {
      skiplist(ctx);
      expectclose(ctx);
    }
    return;
  }
  std::int32_t written = 0, pending = 0;
  std::uint32_t bits = 0;
  auto flush = [&] {
    if (!pending) return;
    putint(ctx, static_cast<std::int32_t>(bits), pending);
    written += pending;
    pending = 0;
    bits = 0;
  };
  Symbol* m = nextmember(t->members);
  while (m) {
    if (accept(ctx, kRBrace)) {
      ungettoken(ctx);
      break;
    }
    if (isbitfield(m->type)) {
      if (pending && m->value != written) flush();
      putgap(ctx, m->value - written);
      if (m->value > written) written = m->value;
      pending = unitsize(m->type);
      bits |= initbitfield(ctx, m, copy.at(m->value));
    } else {
      flush();
      putgap(ctx, m->value - written);
      if (m->value > written) written = m->value;
      TypeNode* mt = m->type;
      initializer(ctx, mt, false, copy.at(m->value));
      written += typesize(ctx, mt, true);
    }
    m = nextmember(m->link);
    if (!m || !accept(ctx, kComma)) break;
  }
  flush();
  putgap(ctx, t->size - written);
  if (!m && brace && accept(ctx, kComma) && !accept(ctx, kRBrace)) {
    diagmsg(ctx, CpMsg::toomanyinits);
    skiplist(ctx);
  } else if (!m && brace) {
    // A ',' before the '}' was read above; the '}' itself is read below.
    if (accept(ctx, kRBrace)) ungettoken(ctx);
  }
  if (brace) expectclose(ctx);
}

// union = ["{"] initializer-of-first-member ["}"]
void initunion(CpContext& ctx, TypeNode* t, bool outermost, Copy copy) {
  bool brace = accept(ctx, kLBrace);
  if (!brace && outermost) diagmsg(ctx, CpMsg::missinginitbrace);
  if (!t->complete || !t->members) {
    diagmsg(ctx, CpMsg::unknownunion);
    if (brace) {
      skiplist(ctx);
      expectclose(ctx);
    }
    return;
  }
  // The bytes of a union are never replaced: which member is read is not known here.
  ConstPart part;
  part.size = t->size;
  part.opaque = true;
  copy.add(part);
  // The first named member takes the value; a bit-field as in a record, in its unit.
  Symbol* m = nextmember(t->members);
  if (m && isbitfield(m->type)) {
    putint(ctx, static_cast<std::int32_t>(initbitfield(ctx, m, Copy{})), unitsize(m->type));
    putgap(ctx, t->size - unitsize(m->type));
  } else {
    TypeNode* mt = m ? m->type : t->members->type;
    initializer(ctx, mt, false, Copy{});
    putgap(ctx, t->size - typesize(ctx, mt, true));
  }
  if (brace) {
    accept(ctx, kComma);
    expectclose(ctx);
  }
}

void initializer(CpContext& ctx, TypeNode*& slot, bool outermost, Copy copy) {
  NestingGuard guard(ctx);
  if (guard.deep()) return;
  TypeNode* t = plain(slot);
  switch (t->code) {
    case kTyStruct: return initstruct(ctx, t, outermost, copy);
    case kTyUnion: return initunion(ctx, t, outermost, copy);
    case kTyArray: return initarray(ctx, slot, outermost, copy);
    default: return initscalar(ctx, t, copy);
  }
}

// A const floating object in the constant section is also the pool entry of its value, when
// that entry is not written yet: its pool label goes on the object's first byte (inserted
// before the object's own label, at `at` in the records written).
void sharepoolentry(CpContext& ctx, const Symbol* s, std::size_t at) {
  if (!s->constvalue || s->constvalue->parts.size() != 1 || !isfloating(s->type)) return;
  const ExprNode& leaf = s->constvalue->parts.front().leaf;
  PoolConstant* c = leaf.constant;
  std::uint16_t poolspace = mergespace(ctx, ctx.opt.sa ? 0 : kSConst, kKPlain, tcode(s->type));
  if (!isfloatconst(&leaf) || !c || s->space != poolspace) return;
  std::uint8_t form = typesize(ctx, s->type, true) == 8 ? 8 : 4;
  if (c->formswritten & form) return;
  if (!c->label) {
    c->label = static_cast<std::uint16_t>(newlabel(ctx));
    for (int i = 0; i < 3; ++i) newlabel(ctx);
  }
  c->formsneeded |= form;
  c->formswritten |= form;
  ir::Encoder label;
  ir::SymbolName name;
  name.label = static_cast<std::uint16_t>(c->label + (form == 8 ? 6 : 4));
  label.byte(ir::kRPoolLabel);
  label.byte(0);
  label.word(0);
  label.name(name);
  ctx.ir.bytes.insert(at, label.bytes);
}

// The data of a static object: its label, the values, the end record; a const object keeps
// its value for the reads of it.
void staticdata(CpContext& ctx, Symbol* s, bool keepvalue) {
  s->flags |= kFUsed | kFEmitted;
  putspaces(ctx);
  std::size_t at = ctx.ir.bytes.size();
  putsymdef(ctx, s);
  bool saved = ctx.expr.staticinit;
  ctx.expr.staticinit = true;
  Copy copy;
  if (keepvalue) copy.value = &ctx.constvalues.emplace_back();
  initializer(ctx, s->type, true, copy);
  // An array whose size its initializer gave.
  if (s->type->code == kTyArray) fitsaddressspace(ctx, s->type, text(s->name), s->line, s->column);
  if (keepvalue) {
    s->constvalue = copy.value;
    sharepoolentry(ctx, s, at);
  }
  ctx.expr.staticinit = saved;
  putend(ctx);
}

}  // namespace

bool initglobal(CpContext& ctx, Symbol* s) {
  if (!accept(ctx, kAssign)) return false;
  if (s->flags & kFEmitted) diagmsg(ctx, CpMsg::redeclaredexternal, text(s->name));
  if (s->kind == kKExtern) s->kind = kKPlain;
  staticdata(ctx, s, (s->space & (kSConst | kSVolatile)) == kSConst);
  return true;
}

ExprNode* initlocal(CpContext& ctx, Symbol* s) {
  if (!accept(ctx, kAssign)) return nullptr;
  if (s->kind == kKTypedef || s->kind == kKAlias) diagmsg(ctx, CpMsg::invalidlocalinit);
  else if (s->kind == kKExtern) diagmsg(ctx, CpMsg::invalidexterninit);
  if (s->kind == kKStatic) {
    staticdata(ctx, s, false);
    return nullptr;
  }
  const Token* first = ctx.lex.current();
  long line = first ? first->line : s->line;
  std::uint32_t column = first ? first->column : s->column;
  s->flags |= kFUsed | kFEmitted;
  ExprNode* target = newnode(ctx, 0, plain(s->type));
  target->leaf = kLMemory | kLSymbol | kLInitTarget;
  target->symbol = s;
  ExprNode* value = nullptr;
  TypeNode* t = plain(s->type);
  bool aggregate = t->code == kTyArray;
  if ((t->code == kTyStruct || t->code == kTyUnion) && accept(ctx, kLBrace)) {
    ungettoken(ctx);
    aggregate = true;
  }
  if (!aggregate) {
    // The name being declared is hidden in its own scalar initializer.
    bool scalar = t->code != kTyStruct && t->code != kTyUnion;
    if (scalar) s->flags |= kFHidden;
    bool brace = scalar && accept(ctx, kLBrace);
    value = assignexpr(ctx);
    if (!value) {
      diagmsg(ctx, CpMsg::missinginitexpr);
      value = intconst(ctx, 0, t);
    }
    if (brace) expectclose(ctx);
    s->flags &= ~kFHidden;
  } else {
    // An anonymous constant static object holds the values; the local is a block copy of it.
    Symbol* copy = newsym(ctx, &ctx.idents, s->name, kKStatic, s->type);
    copy->flags |= kFUsed | kFDefined | kFEmitted | kFHidden;
    copy->value = newlabel(ctx);
    copy->space = mergespace(ctx, ctx.opt.sa ? 0 : kSConst, kKStatic, t->code);
    putspaces(ctx);
    putsymdef(ctx, copy);
    bool saved = ctx.expr.staticinit;
    ctx.expr.staticinit = true;
    initializer(ctx, copy->type, true, Copy{});
    ctx.expr.staticinit = saved;
    putend(ctx);
    if (t->code == kTyArray) {
      if (s->type->dim == 0 && fitsaddressspace(ctx, copy->type, text(s->name), s->line, s->column)) s->type = copy->type;
      TypeNode* block = ctx.types.make(kTyStruct, nullptr);
      block->complete = true;
      block->size = typesize(ctx, copy->type, true);
      t = block;
      target->type = block;
    }
    value = newnode(ctx, 0, t);
    value->leaf = kLMemory | kLSymbol;
    value->symbol = copy;
  }
  ExprNode* node = newnode(ctx, kAssign, target->type, target, value);
  node = assignop(ctx, node);
  StmtNode* st = ctx.stmts.make();
  st->kind = kStExpr;
  st->expr = node;
  st->file = &curfile(ctx);
  st->line = line;
  st->col = column;
  if (const Token* end = ctx.lex.current()) st->endline = end->line, st->endcol = end->column;
  ctx.fn.inits.push_back(st);
  return node;
}

}  // namespace cp05
