// Declarations: specifiers, declarators, prototypes, struct, union and enumeration bodies with
// their bit-field layout, file-scope declarations with the redeclaration rules, absolute-address
// objects, and the memory-space modifiers with their default tables.
//
// A declaration is read into a `Decl` record first and entered on the identifier list only
// when it is new or a valid redeclaration. Constants come from `constantexpr`. Initializers and
// function bodies belong to their own stages (initializer.cpp, function.cpp).
#include <algorithm>

#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

// The five storage-class codes do double duty. `declspec` stores the token code itself in
// `Decl::kind`, and from there it becomes the symbol's kind, to be compared with constants such as
// `kKStatic` and `kKTypedef`. Both sets of numbers must therefore agree.
constexpr std::uint16_t kKwChar = 131, kKwConst = 132, kKwDouble = 136, kKwEnum = 138, kKwExtern = 139,
                        kKwFloat = 140, kKwInt = 144, kKwLong = 145, kKwRegister = 146, kKwShort = 148,
                        kKwSigned = 149, kKwStatic = 151, kKwStruct = 152, kKwTypedef = 154, kKwUnion = 155,
                        kKwUnsigned = 156, kKwVoid = 157, kKwVolatile = 158;

// The type-specifier word: one bit per keyword.
enum Spec : unsigned {
  kSpChar = 0x1, kSpShort = 0x2, kSpInt = 0x4, kSpLong = 0x8, kSpFloat = 0x10, kSpDouble = 0x20,
  kSpSigned = 0x40, kSpUnsigned = 0x80, kSpConst = 0x100, kSpVolatile = 0x200, kSpVoid = 0x400,
  kSpTag = 0x800, kSpBool = 0x4000,
};

struct SpecKeyword {
  std::uint16_t code;
  unsigned bit;
};
constexpr SpecKeyword kSpecKeywords[] = {
    {kKwChar, kSpChar},
    {kKwShort, kSpShort},
    {kKwInt, kSpInt},
    {kKwLong, kSpLong},
    {kKwFloat, kSpFloat},
    {kKwDouble, kSpDouble},
    {kKwSigned, kSpSigned},
    {kKwUnsigned, kSpUnsigned},
    {kKwConst, kSpConst},
    {kKwVolatile, kSpVolatile},
    {kKwVoid, kSpVoid},
    {kBool, kSpBool},
};

using B = CpContext::Builtins;
// A row matches when its `spec` equals the whole set of type words read, whatever their order.
// `const` and `volatile` are taken out of the set beforehand.
struct Combination {
  unsigned spec;
  TypeNode B::*node;  // null: plain char, as -u selects
};
// For example, `long unsigned int` collects 0x8 | 0x80 | 0x4 = 0x8C, which is the row for `ulong`.
// `short long` collects 0xA, which no row has, so `declspec` reports it and goes on with int.
constexpr Combination kCombinations[] = {
    {kSpChar, nullptr},
    {kSpSigned | kSpChar, &B::schar},
    {kSpUnsigned | kSpChar, &B::uchar},
    {kSpShort, &B::sshort},
    {kSpSigned | kSpShort, &B::sshort},
    {kSpUnsigned | kSpShort, &B::ushort},
    {kSpShort | kSpInt, &B::sshort},
    {kSpSigned | kSpShort | kSpInt, &B::sshort},
    {kSpUnsigned | kSpShort | kSpInt, &B::ushort},
    {kSpInt, &B::sint},
    {kSpSigned | kSpInt, &B::sint},
    {kSpUnsigned | kSpInt, &B::uint},
    {kSpSigned, &B::sint},
    {kSpUnsigned, &B::uint},
    {kSpLong, &B::slong},
    {kSpSigned | kSpLong, &B::slong},
    {kSpUnsigned | kSpLong, &B::ulong},
    {kSpLong | kSpInt, &B::slong},
    {kSpSigned | kSpLong | kSpInt, &B::slong},
    {kSpUnsigned | kSpLong | kSpInt, &B::ulong},
    {kSpFloat, &B::flt},
    {kSpDouble, &B::dbl},
    {kSpLong | kSpDouble, &B::dbl},
    {kSpVoid, &B::voidt},
    {kSpBool, &B::boolt},
};
static_assert(std::size(kCombinations) == 25);

// Storage classes a place allows, as a mask over this order.
constexpr std::uint16_t kStorageKeywords[] = {kKwExtern, kKwStatic, 128, kKwRegister, kKwTypedef};
// Bit i of a mask stands for entry i of `kStorageKeywords`, so the two change together. File scope
// admits extern, static and typedef (0x13), a parameter only register. A type name passes 0, which
// refuses all five.
constexpr unsigned kFileScope = 0x1 | 0x2 | 0x10, kParameter = 0x8, kEverywhere = 0x1F;

// The predefined modifiers, entered at start-up as already written.
struct Predefined {
  std::string_view name;
  std::uint16_t bits;
};
constexpr Predefined kPredefined[] = {
    {"tiny", kSTiny},
    {"near", kSNear},
    {"far", kSFar},
    {"nostack", kSNoStack},
    {"inline", kSInline},
    {"packed", kSPacked},
};

// What has been read of one declaration. `declspec` fills in the part shared by all declarators.
// Callers with a comma list copy that base for each declarator, so in `int *a, b` the pointer made
// for `a` doesn't reach `b`.
struct Decl {
  std::uint8_t kind = kKPlain;
  bool hasclass = false;
  bool implicit = false;
  TypeNode* type = nullptr;
  // The modifiers and qualifiers not yet tied to a pointer. At each `*` the word read so far moves
  // into the new pointer node and this field starts again from 0, so that what follows the star
  // applies to the pointer itself.
  std::uint16_t space = 0;
  const Name* name = nullptr;
  // Stays 0 until a name is read. `recordbody` uses that to tell a named member's position from
  // none.
  long line = 0;
  std::uint32_t column = 0;
  bool fntypedef = false;  // the type came from a typedef of a function type
  bool signedword = false; // the specifiers hold the word signed
};

std::string_view text(const Name* n) { return n ? std::string_view(n->text) : std::string_view(); }

bool istypedefname(CpContext& ctx, const Token& t) {
  if (t.code != kIdent) return false;
  Symbol* s = lookup(ctx, t.name, ctx.idents);
  return s && s->kind == kKTypedef;
}

// Judges the token it is given and reads nothing, so a caller that fetched the token for this test
// has to put it back itself. `@` counts as a start because `declspec` accepts a space modifier
// before or without a type word.
bool startsdecl(CpContext& ctx, const Token& t) {
  if (t.code == kAt || t.code == kBool) return true;
  if (t.code >= kAuto && t.code <= kWhile) {
    for (std::uint16_t k : kStorageKeywords) if (t.code == k) return true;
    for (const auto& k : kSpecKeywords) if (t.code == k.code) return true;
    return t.code == kKwStruct || t.code == kKwUnion || t.code == kKwEnum;
  }
  return istypedefname(ctx, t);
}

// Reports a missing token; `what` names it in the message.
bool expect(CpContext& ctx, std::uint16_t code, std::string_view what) {
  // On a mismatch the token found is put back before the message, so the caller carries on from it
  // as if the missing token had been there.
  if (gettoken(ctx).code == code) return true;
  ungettoken(ctx);
  diagmsg(ctx, CpMsg::missing, what);
  return false;
}

// Skips to `stop` at bracket depth 0 (or ';' or the end), leaving it unread.
void skipto(CpContext& ctx, std::uint16_t stop) {
  int depth = 0;
  for (;;) {
    const Token& t = gettoken(ctx);
    // The end of the input stops the skip at any depth, which keeps an unclosed bracket from
    // looping for ever. A `;` inside brackets does not stop it.
    if (t.code == kEnd || (depth == 0 && (t.code == stop || t.code == kSemi))) {
      ungettoken(ctx);
      return;
    }
    // A closing bracket met at depth 0 that isn't the one looked for is skipped, and the depth
    // never goes below 0.
    if (t.code == kLBrace || t.code == kLParen || t.code == kLBrack) ++depth;
    else if ((t.code == kRBrace || t.code == kRParen || t.code == kRBrack) && depth > 0) --depth;
  }
}

// space-modifier = "@" name
void spacemodifier(CpContext& ctx, std::uint16_t& word) {
  // Merges one modifier into `word`. A name not met before is no error: it becomes a user modifier
  // with a bit of its own.
  const Token& t = gettoken(ctx);
  if (t.code != kIdent) {
    ungettoken(ctx);
    diagmsg(ctx, CpMsg::badspacemodifier);
    return;
  }
  Symbol* m = lookup(ctx, t.name, ctx.spaces);
  if (!m) {
    // User bits are handed out from the top down by shifting right. Once the last one has been
    // shifted out the word is 0, and no further name can be given a bit.
    if (ctx.nextuserbit == 0) {
      diagmsg(ctx, CpMsg::toomanyspaces);
      return;
    }
    m = newsym(ctx, &ctx.spaces, t.name, kKPlain, nullptr);
    m->value = ctx.nextuserbit;
    ctx.nextuserbit >>= 1;
  }
  auto bits = static_cast<std::uint16_t>(m->value);
  // At most one memory modifier may be in a word. The test looks only at whether both sides have
  // one, so writing the same one twice is refused as well. Modifiers outside `kSMemory` combine
  // freely.
  if ((bits & kSMemory) && (word & kSMemory)) {
    diagmsg(ctx, CpMsg::ambiguousspace);
    return;
  }
  word |= bits;
}

TypeNode* tagtype(CpContext& ctx, std::uint16_t keyword);

// declaration-specifiers = {storage-class | type-specifier | qualifier | "@" name}
bool declspec(CpContext& ctx, Decl& d, unsigned allowed) {
  // The loop collects type words as bits in `spec`, puts modifiers straight into `d.space`, and
  // stops at the first token that fits nowhere. What the collected bits mean is settled only after
  // the loop, since C lets the words come in any order.
  unsigned spec = 0;
  bool any = false;
  TypeNode* named = nullptr;
  for (;;) {
    Token& t = gettoken(ctx);
    std::uint16_t code = t.code;
    if (code == kAt) {
      spacemodifier(ctx, d.space);
      any = true;
      continue;
    }
    bool storage = false;
    for (std::size_t i = 0; i < std::size(kStorageKeywords); ++i) {
      if (code != kStorageKeywords[i]) continue;
      storage = true;
      // A second storage class is reported and dropped, so the first one stays in force. One that
      // the place doesn't allow isn't recorded either.
      if (d.hasclass) diagmsg(ctx, CpMsg::invalidstorage);
      else if (!(allowed & (1u << i))) diagmsg(ctx, CpMsg::illegalstorage);
      else d.kind = static_cast<std::uint8_t>(code), d.hasclass = true;
    }
    if (storage) {
      any = true;
      continue;
    }
    unsigned bit = 0;
    for (const auto& k : kSpecKeywords)
      if (code == k.code) bit = k.bit;
    if (code == kKwStruct || code == kKwUnion || code == kKwEnum) bit = kSpTag;
    // A typedef name counts as a type only while no type word has been read. After `typedef int
    // T;`, the `T` in `unsigned T;` is thus the name being declared and stays for the declarator,
    // while in `const T x;` it is the type.
    if (!bit && !named && !(spec & ~(kSpConst | kSpVolatile)) && istypedefname(ctx, t)) {
      Symbol* s = lookup(ctx, t.name, ctx.idents);
      named = s->type;
      // Qualifiers written in the typedef belong to each object declared with it, so they join
      // this declaration's word. Having the same one in both places is reported unless `c99` is
      // on.
      std::uint16_t q = s->space & (kSConst | kSVolatile);
      if (((spec & kSpConst) && (q & kSConst)) || ((spec & kSpVolatile) && (q & kSVolatile)))
        if (!ctx.opt.c99) diagmsg(ctx, CpMsg::repeatedqualifier);
      d.space |= q;
      d.fntypedef = named->code == kTyFunction;
      any = true;
      continue;
    }
    if (!bit) {
      ungettoken(ctx);
      break;
    }
    any = true;
    if (spec & bit) diagmsg(ctx, CpMsg::repeatedtype);
    spec |= bit;
    // `tagtype` reads on from behind the keyword: the tag name and, if present, the whole body.
    if (bit == kSpTag) named = tagtype(ctx, code);
  }
  // Qualifiers move to the space word and leave `spec`, because the combination table holds type
  // words only.
  if (spec & kSpConst) d.space |= kSConst;
  if (spec & kSpVolatile) d.space |= kSVolatile;
  d.signedword = spec & kSpSigned;
  spec &= ~(kSpConst | kSpVolatile);
  // Beside a typedef or tag type no other type word may stand: `T unsigned` is reported and the
  // named type is kept.
  if (named) {
    d.type = named;
    if (spec & ~kSpTag) diagmsg(ctx, CpMsg::illegaltype);
  } else if (spec == 0) {
    // No type word at all means int, as in `static x;`. The flag lets each caller choose its own
    // message for the place.
    d.type = &ctx.builtin.sint;
    d.implicit = true;
  } else {
    d.type = nullptr;
    for (const auto& c : kCombinations)
      if (c.spec == spec) d.type = c.node ? &(ctx.builtin.*c.node) : ctx.builtin.plainchar;
    if (!d.type) {
      diagmsg(ctx, CpMsg::illegaltype);
      d.type = &ctx.builtin.sint;
    }
  }
  // False means that no token was taken. `d.type` is int even then, so a caller may still go on to
  // read a declarator.
  return any;
}

// ---- struct, union and enumeration ---------------------------------------------------------

void enumbody(CpContext& ctx, TypeNode* type);
void recordbody(CpContext& ctx, TypeNode* type);

// tag-type = ("struct" | "union" | "enum") [name] ["{" body "}"]
TypeNode* tagtype(CpContext& ctx, std::uint16_t keyword) {
  NestingGuard guard(ctx);
  // Too deeply nested types give up here with int, so recursion through struct bodies stays
  // bounded and callers still get a usable type.
  if (guard.deep()) return &ctx.builtin.sint;
  std::uint8_t code = keyword == kKwStruct ? kTyStruct : keyword == kKwUnion ? kTyUnion : kTyEnum;
  const Token& t = gettoken(ctx);
  const Name* name = t.code == kIdent ? t.name : nullptr;
  if (!name) ungettoken(ctx);
  bool body = gettoken(ctx).code == kLBrace;
  if (!body) ungettoken(ctx);
  TypeNode* type = nullptr;
  if (name) {
    // Inside a function the block's tags come first. A body declares a new tag of the
    // innermost block, hiding one of the same name outside it.
    Symbol* found = ctx.blockdepth ? lookup(ctx, name, ctx.localtags) : nullptr;
    if (!found) found = lookup(ctx, name, ctx.tags);
    // The tag was found, but not in the innermost block, since a lookup bounded by `tagmark`
    // misses it. With a body present it is forgotten, so that the code below makes a new tag
    // instead of completing the outer one.
    if (found && body && ctx.blockdepth && !lookup(ctx, name, ctx.localtags, ctx.tagmark)) found = nullptr;
    if (Symbol* tag = found) {
      if (tag->type->code != code) {
        diagmsg(ctx, CpMsg::redefinedtagtype, text(name));
      } else if (body && tag->type->complete) {
        diagmsg(ctx, CpMsg::redefinedtag, text(name));
      } else {
        type = tag->type;
      }
    }
    // Reached for a new tag and also after both messages above. A fresh type takes the place of
    // the clashing one, so reading a second body never changes a type that is already complete.
    if (!type) {
      type = ctx.types.make(code, nullptr);
      Symbol* tag = newsym(ctx, ctx.blockdepth ? &ctx.localtags : &ctx.tags, name, kKPlain, type);
      tag->line = curline(ctx);
      type->tag = tag;
    }
  } else {
    type = ctx.types.make(code, nullptr);
  }
  if (body) {
    if (code == kTyEnum) enumbody(ctx, type);
    else recordbody(ctx, type);
  } else if (code == kTyEnum && !type->complete) {
    // An enumeration has no size before its members are known. Without `ne` an undefined one is
    // reported and replaced by int. With `ne` a named one is returned incomplete, and `recordbody`
    // refuses it as a member.
    if (!name) diagmsg(ctx, CpMsg::incompletetype);
    else if (!ctx.opt.ne) diagmsg(ctx, CpMsg::undefinedenum);
    if (!ctx.opt.ne || !name) return &ctx.builtin.sint;
  } else if (!name) {
    diagmsg(ctx, CpMsg::incompletetype);
  }
  return type;
}

// enum-body = member {"," member} [","] "}";  member = name ["=" constant]
void enumbody(CpContext& ctx, TypeNode* type) {
  // `lo` and `hi` start at 0 rather than at the first member, which doesn't affect the choice of
  // type: a list without negative values must get an unsigned type anyway.
  std::int32_t value = 0, lo = 0, hi = 0;
  Symbol* last = nullptr;
  bool closed = false;
  for (;;) {
    const Token& t = gettoken(ctx);
    // Under C99 a comma may stand before the closing brace. `closed` records that the brace has
    // already been read, so the check after the loop doesn't ask for another.
    if (t.code == kRBrace && last && ctx.opt.c99) {
      closed = true;
      break;
    }
    if (t.code != kIdent) {
      ungettoken(ctx);
      diagmsg(ctx, CpMsg::missingenummember);
      skipto(ctx, kRBrace);
      break;
    }
    const Name* name = t.name;
    // A duplicate is reported but entered all the same, so the numbering of the later members
    // isn't disturbed.
    if (lookup(ctx, name, ctx.idents, ctx.blockmark)) diagmsg(ctx, CpMsg::redeclaredenum, text(name));
    if (gettoken(ctx).code == kAssign) constantexpr(ctx, value);
    else ungettoken(ctx);
    Symbol* m = newsym(ctx, &ctx.idents, name, kKEnumMember, nullptr);
    m->value = value;
    m->flags |= kFUsed | kFDefined;
    m->line = curline(ctx);
    // `link` chains the members in declaration order, apart from the identifier list that `newsym`
    // puts them on. The integer type isn't known yet, so their types are filled in at the end.
    if (last) last->link = m;
    else type->members = m;
    last = m;
    lo = std::min(lo, value);
    hi = std::max(hi, value);
    ++value;
    if (gettoken(ctx).code != kComma) {
      ungettoken(ctx);
      break;
    }
  }
  if (!closed && gettoken(ctx).code != kRBrace) {
    ungettoken(ctx);
    diagmsg(ctx, CpMsg::missingenumbrace);
  }
  // Without `ne` the smallest fitting integer type is chosen. {-1, 200} has lo = -1 and hi = 200,
  // too large for a signed char, so it becomes short. {0, 300} has no negative value and passes
  // 255, so it becomes unsigned short.
  TypeNode* integer;
  if (ctx.opt.ne) {
    integer = &ctx.builtin.sint;
    if (lo < -32768 || hi > 32767) diagmsg(ctx, CpMsg::enumoutofrange);
  } else if (lo < 0) {
    integer = (lo >= -128 && hi <= 127) ? &ctx.builtin.schar
              : (lo < -32768 || hi > 32767) ? &ctx.builtin.slong
                                            : &ctx.builtin.sshort;
  } else {
    integer = hi <= 255 ? &ctx.builtin.uchar : hi <= 65535 ? &ctx.builtin.ushort : &ctx.builtin.ulong;
  }
  type->sub = integer;
  type->complete = true;
  if (last) {
    // The last member is flagged and carries the integer type, while those before it carry the
    // enumeration type. The loop below must therefore stop short of `last`.
    last->flags |= kFLast;
    last->type = integer;
  }
  for (Symbol* m = type->members; m && m != last; m = m->link) m->type = type;
}

// The unit a bit-field's declared type gives: the bitfield code and its size in bits; 0 when
// the type cannot hold bit-fields.
std::uint8_t bitunit(const TypeNode* t, int& bits) {
  // An enumeration holds bit-fields as its integer type does: one that fits in an unsigned char
  // gives an 8-bit unit. One that needed a long gives none.
  if (t->code == kTyEnum && t->sub) t = t->sub;
  switch (t->code) {
    case kTyBool: case kTyChar: case kTyUChar: bits = 8; return kTyBits8;
    case kTyShort: case kTyUShort: bits = 16; return kTyBits16;
    case kTyInt: case kTyUInt: bits = 16; return kTyBitsInt;
  }
  return 0;
}

// The open bit-field unit of a struct being laid out.
struct Unit {
  // The members are kept because `closeunit` may still have to change their type and bit offset,
  // once it is known how much of the unit was used.
  std::uint8_t code = 0;  // 0: none open
  int bits = 0, used = 0;
  std::int32_t offset = 0;
  std::vector<Symbol*> members;
};

void closeunit(CpContext& ctx, Unit& u, std::int32_t& offset) {
  if (!u.code) return;
  // An int unit with at most 8 bits used shrinks to one byte unless `nb` is set. With `rb`,
  // offsets were counted down from bit 16 and must come down by 8: a first field of width 3 was
  // put at 16 - 0 - 3 = 13 and moves to 5, its place in a byte.
  if (u.code == kTyBitsInt && u.used <= 8 && !ctx.opt.nb) {
    offset += 1;
    for (Symbol* m : u.members) {
      m->type->code = kTyBits8;
      if (ctx.opt.rb) m->type->bitoffset = static_cast<std::uint8_t>(m->type->bitoffset - 8);
    }
  } else {
    offset += u.bits / 8;
  }
  u = Unit{};
}

bool declarator(CpContext& ctx, Decl& d, bool abstract);

// A struct's size past the address space is reported at the member that passes the limit.
struct Overflow {
  long line = 0;
  std::uint32_t column = 0;
};

// record-body = {member-declaration} "}"
//   member-declaration = specifiers member {"," member} ";";  member = [declarator] [":" width]
void recordbody(CpContext& ctx, TypeNode* type) {
  // Struct members advance `offset`. In a union `offset` stays 0 and `size` keeps the largest
  // member. The members are collected newest first and linked in declaration order at the end.
  bool isunion = type->code == kTyUnion;
  // The tag is marked as open while its body is read. Every way out of the loop leads to the end
  // of the function, where the mark is cleared.
  if (type->tag) type->tag->flags |= kFOpen;
  Symbol* members = nullptr;  // newest first while reading
  std::int32_t offset = 0, size = 0;
  Unit unit;
  bool any = false;
  Overflow overflow;
  // Remembers the first place where the struct passes `kMaxObject`. `overflow.line` doubles as the
  // flag that a place was found, so later members don't replace it.
  auto passes = [&](const Decl* d) {
    if (isunion || overflow.line || offset <= kMaxObject) return;
    bool at = d && d->line;
    overflow = {at ? d->line : curline(ctx), at ? d->column : 0};
  };
  // Unnamed members are entered without a duplicate check. A duplicate gives null: its bits or
  // bytes still count in the layout, but no symbol stands for them.
  auto enter = [&](const Name* name, TypeNode* t, std::int32_t value) -> Symbol* {
    if (name && lookup(ctx, name, members)) {
      diagmsg(ctx, CpMsg::redefinedmember, text(name));
      return nullptr;
    }
    Symbol* m = newsym(ctx, &members, name, kKMember, t);
    m->value = value;
    return m;
  };
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kRBrace || t.code == kEnd) {
      if (t.code == kEnd) diagmsg(ctx, CpMsg::missingrecordbrace);
      break;
    }
    ungettoken(ctx);
    Decl base;
    // Peeks for a name, so that a member without any type word is read as int instead of being
    // taken for the end of the body.
    bool named = gettoken(ctx).code == kIdent;  // an implicitly typed member
    ungettoken(ctx);
    if (!declspec(ctx, base, kEverywhere) && !named) {
      diagmsg(ctx, CpMsg::missingrecordbrace);
      skipto(ctx, kRBrace);
      // `skipto` may have stopped at a `;` or at the end of the input instead. Only a brace is
      // consumed.
      if (gettoken(ctx).code != kRBrace) ungettoken(ctx);
      break;
    }
    if (base.hasclass) diagmsg(ctx, CpMsg::unexpectedstorage);
    if (base.implicit) diagmsg(ctx, CpMsg::implicitmember);
    for (;;) {
      Decl d = base;
      declarator(ctx, d, true);
      any = true;
      TypeNode* mt = d.type;
      bool isbitfield = gettoken(ctx).code == kColon;
      if (!isbitfield) ungettoken(ctx);
      if (type->tag && mt->tag == type->tag) diagmsg(ctx, CpMsg::embeddedtag, text(type->tag->name));
      else if (mt->code == kTyEnum && !mt->complete) diagmsg(ctx, CpMsg::incompleteenum);
      else if (mt->code == kTyFunction) diagmsg(ctx, CpMsg::functionmember);
      // In a struct a plain _Bool member is laid out as a bit-field of width 1, so neighbouring
      // ones share a byte. In a union it is an ordinary member unless a width is written.
      if (isbitfield || (mt->code == kTyBool && !isunion)) {
        std::int32_t width = 1;
        if (isbitfield) constantexpr(ctx, width);
        // Bit-fields are unsigned: -csb refuses one declared with the word signed.
        if (ctx.opt.csb && d.signedword) diagmsg(ctx, CpMsg::signedbitfield);
        int bits = 0;
        std::uint8_t code = bitunit(mt, bits);
        if (!code) {
          diagmsg(ctx, CpMsg::invalidbitfieldtype);
        } else if (width < 0 || width > bits || (width == 0 && d.name)) {
          // Width 0 is for unnamed fields only: it places nothing and closes the open unit, so the
          // next field starts a new one.
          diagmsg(ctx, CpMsg::invalidbitfieldsize);
        } else if (width == 0) {
          closeunit(ctx, unit, offset);
        } else {
          // A new unit starts when the unit type changes or the field doesn't fit: with 5 of 8
          // bits used, a width of 4 would need 9. In a union each field gets a unit of its own.
          if (unit.code != code || unit.used + width > unit.bits || isunion) {
            closeunit(ctx, unit, offset);
            unit.code = code;
            unit.bits = bits;
            // Taken after `closeunit`, which moves `offset` past the previous unit. Taken earlier,
            // both units would overlap.
            unit.offset = offset;
          }
          // A _Bool member is a field of one bit that remembers its type: a value stored into
          // it is tested, not cut to its low bit.
          TypeNode* bt = ctx.types.make(code, mt->code == kTyBool ? mt : nullptr);
          bt->width = static_cast<std::uint8_t>(width);
          // With `rb` fields are placed from the top bit down, otherwise from bit 0 up. The first
          // field of width 3 in an 8-bit unit gets offset 5 or 0.
          bt->bitoffset = static_cast<std::uint8_t>(ctx.opt.rb ? bits - unit.used - width : unit.used);
          unit.used += width;
          if (Symbol* m = enter(d.name, bt, unit.offset)) unit.members.push_back(m);
          any = true;
          if (isunion) {
            // The unit is closed into a temporary so that `offset` stays 0 for the next union
            // member. `tmp` ends up as the bytes this field takes.
            std::int32_t tmp = 0;
            closeunit(ctx, unit, tmp);
            size = std::max(size, tmp);
          }
        }
      } else {
        // An ordinary member can't share a bit-field unit, so the open one is closed before
        // `offset` is used.
        closeunit(ctx, unit, offset);
        if (!d.name && (mt->code == kTyStruct || mt->code == kTyUnion) && !ctx.opt.sa) {
          // An anonymous member: its members join this one at their offsets.
          std::int32_t at = isunion ? 0 : offset;
          bool first = true;
          for (Symbol* inner = mt->members; inner; inner = inner->link) {
            if (inner->name && lookup(ctx, inner->name, members)) {
              diagmsg(ctx, CpMsg::redefinedanon, text(inner->name));
              continue;
            }
            Symbol* m = newsym(ctx, &members, inner->name, kKMember, inner->type);
            // An inner member at offset 2 of an anonymous struct placed at 4 becomes a member at
            // offset 6. The copies are new symbols, so the inner type's own list isn't touched.
            m->value = at + inner->value;
            // The members of an anonymous union share storage, so each one entered after the first
            // is marked as lying over it.
            if (mt->code == kTyUnion && !first) m->flags |= kFOverlay;
            first = false;
          }
        } else if (!d.name) {
          diagmsg(ctx, CpMsg::missingmembername);
        }
        // An incomplete struct or union has no size to ask for and counts as 0 bytes.
        std::int32_t msize = (mt->code == kTyStruct || mt->code == kTyUnion) && !mt->complete ? 0 : typesize(ctx, mt, isunion);
        if (d.name) enter(d.name, mt, isunion ? 0 : offset);
        if (isunion) size = std::max(size, msize);
        else offset = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{offset} + msize, INT32_MAX));
        any = true;
      }
      passes(&d);
      if (gettoken(ctx).code != kComma) {
        ungettoken(ctx);
        break;
      }
    }
    if (gettoken(ctx).code != kSemi) {
      ungettoken(ctx);
      diagmsg(ctx, CpMsg::missingmembersemi);
      skipto(ctx, kRBrace);
    }
  }
  // Bytes of a bit-field unit count only once it is closed, so the last one must be closed before
  // the size is taken. That step alone can pass the limit, hence the second check right after it.
  closeunit(ctx, unit, offset);
  passes(nullptr);
  if (!any) diagmsg(ctx, CpMsg::missingmemberdecl);
  if (overflow.line) {
    // Reported once: the struct is cut to a byte, so that nothing made of it is reported again.
    std::string what = type->tag ? "struct " + std::string(text(type->tag->name)) : "untagged struct";
    diagat(ctx, overflow.line, overflow.column, CpMsg::objecttoolarge, what + " (" + std::to_string(offset) + " bytes)");
    offset = 1;
  }
  // Members in declaration order, linked through `link`.
  Symbol* first = nullptr;
  // `next` runs from newest to oldest. Each step puts the older member in front of those already
  // linked, which turns the order round without touching `next`.
  for (Symbol* m = members; m; m = m->next) m->link = first, first = m;
  type->members = first;
  type->size = isunion ? size : offset;
  type->complete = true;
  if (type->tag) type->tag->flags &= ~kFOpen;
}

// ---- declarators ---------------------------------------------------------------------------

// parameter-list = "void" | parameter {"," parameter} ["," "..."] | name {"," name}
void parameters(CpContext& ctx, TypeNode* fn) {
  Symbol* list = nullptr;  // newest first
  const Token& first = gettoken(ctx);
  bool ellipsis = false;
  // `f()` says nothing about its arguments: no parameter list is stored and the node isn't marked
  // as a prototype.
  if (first.code == kRParen) return;
  ungettoken(ctx);
  // The first token decides the form of the whole list. `f(a, b)` is an old-style list of names
  // unless `a` is a typedef name, in which case it is a prototype.
  fn->prototype = startsdecl(ctx, first);
  for (;;) {
    const Token& t = gettoken(ctx);
    if (fn->prototype && t.code == kEllipsis) {
      ellipsis = true;
      break;
    }
    if (!fn->prototype) {
      if (t.code != kIdent) {
        ungettoken(ctx);
        diagmsg(ctx, CpMsg::syntaxerror);
        break;
      }
      if (lookup(ctx, t.name, list)) diagmsg(ctx, CpMsg::redeclaredarg, text(t.name));
      // Old-style names have no type yet. `oldstyleparams` fills it in from the declarations in
      // front of the body.
      newsym(ctx, &list, t.name, kKPlain, nullptr);
    } else {
      ungettoken(ctx);
      Decl d;
      if (!declspec(ctx, d, kParameter)) diagmsg(ctx, CpMsg::badprotoarg);
      declarator(ctx, d, true);
      // A lone unnamed `void` enters no parameter and ends the list. Beside other parameters, or
      // with anything but `)` after it, it is reported.
      if (d.type->code == kTyVoid && !d.name) {
        if (list) diagmsg(ctx, CpMsg::badvoidarg);
        if (gettoken(ctx).code != kRParen) {
          ungettoken(ctx);
          diagmsg(ctx, CpMsg::badvoidarg);
          skipto(ctx, kRParen);
        } else {
          ungettoken(ctx);
        }
        break;
      }
      // Arrays and functions are passed as pointers. The modifiers written so far describe what is
      // pointed at, so they move into the pointer node, and the parameter itself starts from an
      // empty word and gets the defaults for its own place.
      if (d.type->code == kTyFunction || d.type->code == kTyArray) {
        TypeNode* p = ctx.types.make(kTyPointer, d.type->code == kTyArray ? d.type->sub : d.type);
        p->space = mergespace(ctx, d.space, 99, p->sub->code);
        d.space = 0;
        d.type = p;
      }
      if (d.name && lookup(ctx, d.name, list)) diagmsg(ctx, CpMsg::redeclaredproto, text(d.name));
      Symbol* p = newsym(ctx, &list, d.name, d.kind == kKRegister ? kKRegParam : kKParam, d.type);
      p->space = mergespace(ctx, d.space, p->kind, d.type->code);
      p->line = d.line;
      p->column = d.column;
    }
    if (gettoken(ctx).code != kComma) {
      ungettoken(ctx);
      break;
    }
  }
  // A fixed argument list ends with an unnamed void entry, a variadic one doesn't. `f(int)` thus
  // has two entries, `f(int, ...)` one and `f(void)` just the terminator. Code that counts or
  // walks parameters has to allow for it.
  if (fn->prototype && !ellipsis) newsym(ctx, &list, nullptr, kKParam, &ctx.builtin.voidt);
  Symbol* ordered = nullptr;
  for (Symbol* p = list; p; p = p->next) p->link = ordered, ordered = p;
  fn->params = ordered;
  expect(ctx, kRParen, ")");
}

// suffixes = {"(" parameter-list ")" | "[" [constant] "]"}, applied innermost last
TypeNode* suffixes(CpContext& ctx, Decl& d, TypeNode* base) {
  NestingGuard guard(ctx);
  if (guard.deep()) return base;
  const Token& t = gettoken(ctx);
  if (t.code == kLParen) {
    TypeNode* fn = ctx.types.make(kTyFunction, nullptr);
    parameters(ctx, fn);
    d.space |= kSFunction;
    // The suffixes further right are read first and become the result type. This node is then
    // wrapped round them.
    TypeNode* result = suffixes(ctx, d, base);
    if (result->code == kTyFunction || result->code == kTyArray) diagmsg(ctx, CpMsg::invalidreturn);
    fn->sub = result;
    return fn;
  }
  if (t.code == kLBrack) {
    // 0 stands for an array of unknown size, as written by `[]`. A written dimension below 1 is
    // reported.
    std::int32_t dim = 0;
    if (gettoken(ctx).code != kRBrack) {
      ungettoken(ctx);
      if (constantexpr(ctx, dim) && dim < 1) {
        diagmsg(ctx, CpMsg::invalidarraydim);
        dim = 1;  // reported once: not again as an array of unknown size
      }
      expect(ctx, kRBrack, "]");
    }
    // In `int a[2][3]` the 2 is read here and the recursion returns an array of 3 int, so the
    // result is an array of 2 arrays of 3. The dimension has to be read before the recursion, the
    // node made after it.
    TypeNode* elem = suffixes(ctx, d, base);
    if (elem->code == kTyFunction || elem->code == kTyBool) diagmsg(ctx, CpMsg::invalidarray);
    TypeNode* a = ctx.types.make(kTyArray, elem);
    a->dim = dim;
    return a;
  }
  ungettoken(ctx);
  return base;
}

// declarator = {"*" {qualifier | "@" name}} (name | "(" declarator ")" | nothing) suffixes
bool declaratorparts(CpContext& ctx, Decl& d, bool abstract) {
  // Builds the type from the outside in: stars wrap the base type first, then suffixes are
  // applied, and a parenthesised part goes round the result. `d.type` is the base on entry and the
  // full type on return.
  NestingGuard guard(ctx);
  if (guard.deep()) return false;
  TypeNode* type = d.type;
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code != kStar) {
      ungettoken(ctx);
      break;
    }
    if (type->code == kTyBool) diagmsg(ctx, CpMsg::invalidpointer);
    TypeNode* p = ctx.types.make(kTyPointer, type);
    // In `@far char *p` the modifier before the star belongs to the char, so it goes into the
    // pointer node, with defaults filled in. Kind 99 selects the table entry for things pointed
    // at.
    p->space = mergespace(ctx, d.space, 99, type->code);
    d.space = 0;
    type = p;
    for (;;) {
      std::uint16_t code = gettoken(ctx).code;
      std::uint16_t bit = code == kKwConst ? kSConst : code == kKwVolatile ? kSVolatile : 0;
      if (bit) {
        if ((d.space & bit) && !ctx.opt.c99) diagmsg(ctx, CpMsg::repeatedqualifier);
        d.space |= bit;
      } else if (code == kAt) {
        spacemodifier(ctx, d.space);
      } else {
        ungettoken(ctx);
        break;
      }
    }
  }
  const Token& t = gettoken(ctx);
  // `hole` is a placeholder type. The part in parentheses is read before the suffixes that follow
  // it, so it is built on the placeholder, and the real type is put in once it is known.
  TypeNode* hole = nullptr;  // the innermost node of a parenthesised declarator
  TypeNode* inner = nullptr;
  bool found = true;
  if (t.code == kIdent) {
    d.name = t.name;
    d.line = t.line;
    d.column = t.column;
  } else if (t.code == kLParen) {
    const Token& next = gettoken(ctx);
    ungettoken(ctx);
    // One more token tells grouping from a parameter list: `(*f)` and `(x)` group, while `(int)`
    // or a typedef name begins parameters.
    if (next.code == kStar || next.code == kLParen || next.code == kAt || (next.code == kIdent && !istypedefname(ctx, next))) {
      Decl nested = d;
      hole = ctx.types.make(kTyVoid, nullptr);
      nested.type = hole;
      nested.space = 0;
      found = declaratorparts(ctx, nested, abstract);
      expect(ctx, kRParen, ")");
      d.name = nested.name;
      d.line = nested.line;
      d.column = nested.column;
      d.space |= nested.space & kSFunction;
      inner = nested.type;
    } else {
      // This is the second token put back in a row. `suffixes` needs to find the opening
      // parenthesis itself.
      ungettoken(ctx);  // a parameter list of an abstract function declarator
      found = abstract;
    }
  } else {
    ungettoken(ctx);
    found = abstract;
  }
  type = suffixes(ctx, d, type);
  if (hole) {
    // Nothing but a name was in the parentheses, as in `(x)[3]`, so the outer type is the whole
    // type.
    if (inner == hole) {
      inner = type;
    } else {
      // For `int (*p)[3]`, `inner` is a pointer to the placeholder and `type` an array of 3 int.
      // The walk finds the pointer and hangs the array under it, which gives a pointer to an
      // array.
      for (TypeNode* n = inner; n; n = n->sub)
        if (n->sub == hole) {
          n->sub = type;
          if (n->code == kTyPointer) n->space = mergespace(ctx, n->space, 99, type->code);
          break;
        }
    }
    type = inner;
  }
  d.type = type;
  return found;
}

// A declarator whose type holds an array larger than the address space is refused at its
// name: an object of it could not be placed, nor its size given by sizeof. Arrays behind a
// pointer or a function count too (their elements' offsets would not fit); a size past the
// limit made by a struct is reported where the struct is defined.
bool declarator(CpContext& ctx, Decl& d, bool abstract) {
  bool found = declaratorparts(ctx, d, abstract);
  std::string name(text(d.name));
  bool own = true;  // the arrays are the named thing itself
  // Walks down from the outermost type. Once past a pointer or function, an array is described as
  // part of the name's type and not as the named object. The walk ends at the first array that
  // doesn't fit, so arrays nested in it aren't tested too.
  for (TypeNode* t = d.type; t; t = t->sub) {
    if (t->code == kTyArray) {
      std::string what = name.empty() ? "array type" : own ? name : "array in the type of " + name;
      if (!fitsaddressspace(ctx, t, what, d.line, d.column)) break;
    } else if (t->code == kTyPointer || t->code == kTyFunction) {
      own = false;
    } else {
      break;
    }
  }
  return found;
}

// ---- file-scope declarations ---------------------------------------------------------------

// The alias part of a declaration: "@" address [":" bit].
// The address of an absolute-address object: an integer constant, a constant address, or
// another absolute-address object (or its address) with an offset.
bool aliasaddress(CpContext& ctx, std::int32_t& address) {
  ExprNode* e = assignexpr(ctx);
  if (!e || ctx.expr.abandoned) return false;
  while (e->op == kOpCast && e->left) e = e->left;
  // After casts are stripped the expression must have been folded to a single leaf. Anything left
  // to compute at run time is refused, and so is a string.
  if (!isleaf(e) || (e->leaf & kLString)) return false;
  const Symbol* other = (e->leaf & kLSymbol) ? e->symbol : nullptr;
  if (!other) {
    // A leaf marked `kLMemory` is refused even if its address is constant; only a constant or an
    // address itself will do.
    if ((e->leaf & kLMemory) || (!isintconst(e) && !isconstaddr(e))) return false;
    address = e->value;
    return true;
  }
  // A _Bool object's value is a bit number, not a byte address, so it can't serve as the base of
  // another address.
  if (other->kind != kKAlias || tcode(other->type) == kTyBool) return false;
  address = wrapadd(other->value, e->value);
  return true;
}

void alias(CpContext& ctx, Symbol* s) {
  std::int32_t address = 0;
  if (s->flags & kFUsed) diagmsg(ctx, CpMsg::redefinedalias, text(s->name));
  if (!aliasaddress(ctx, address)) {
    diagmsg(ctx, CpMsg::badalias);
    return;
  }
  // The kind changes only after the address has been accepted. After `badalias` the symbol stays
  // what it was declared as.
  s->kind = kKAlias;
  if (s->type->code == kTyBool) {
    std::int32_t bit = 0;
    if (gettoken(ctx).code == kColon) {
      if (!constantexpr(ctx, bit) || bit < 0 || bit > 7) diagmsg(ctx, CpMsg::badbit), bit = 0;
    } else {
      ungettoken(ctx);
    }
    // A bit object is numbered by bits: address 5 with bit 3 gives 5 * 8 + 3 = 43. With no bit
    // written, or a bad one, bit 0 is used.
    s->value = address * 8 + bit;
  } else {
    s->value = address;
    // The address settles the memory space. Up to 255 it becomes tiny unless a space is already
    // set. From 65536 on it is far, whatever was set. In between a tiny space is removed, since
    // the address doesn't fit it.
    bool written = (s->space & kSMemory) != 0;
    if (address >= 0 && address <= 255) {
      if (!written) s->space |= kSTiny;
    } else if (address >= 65536) {
      s->space = static_cast<std::uint16_t>((s->space & ~kSMemory) | kSFar);
    } else if ((s->space & kSMemory) == kSTiny) {
      s->space &= ~kSMemory;
    }
  }
  putspaces(ctx);
  putsymdef(ctx, s);
}

// Compares a declaration with the attribute of its name level by level; false after a message.
bool attributetypes(CpContext& ctx, TypeNode* t, TypeNode* a, std::string_view name) {
  // Follows both types down in step and stops at the first basic type, which is compared by its
  // code alone.
  for (; t && a; t = t->sub, a = a->sub) {
    if (t->code != a->code) {
      diagmsg(ctx, CpMsg::attributetype, name);
      return false;
    }
    if (t->code == kTyPointer) {
      if ((t->space & kSMemory) && (a->space & kSMemory) && (t->space & kSMemory) != (a->space & kSMemory)) {
        diagmsg(ctx, CpMsg::attributepointer, name);
        return false;
      }
      t->space |= a->space;
    } else if (t->code == kTyFunction) {
      if (a->prototype && !t->prototype) {
        diagmsg(ctx, CpMsg::attributeprototype);
        return false;
      }
      std::size_t n = 0, m = 0;
      for (Symbol* p = t->params; p; p = p->link) ++n;
      for (Symbol* p = a->params; p; p = p->link) ++m;
      // Both counts include the void entry that ends a fixed list, so `f(int)` with 2 and `f(int,
      // ...)` with 1 count as different.
      if (a->prototype && n != m) {
        diagmsg(ctx, CpMsg::attributeargs, name);
        return false;
      }
    } else if (t->code != kTyArray) {
      break;
    }
  }
  return true;
}

// A declaration named by a #pragma attribute takes the attribute's space word.
void applyattribute(CpContext& ctx, Symbol* s) {
  Symbol* a = lookup(ctx, s->name, ctx.attributes);
  if (!a) return;
  // For a static, mismatches raise no message, and pointer spaces are taken over only as deep as
  // the two types agree.
  bool quiet = s->kind == kKStatic;
  std::string_view name = text(s->name);
  if ((s->space & kSMemory) && (a->space & kSMemory) && (s->space & kSMemory) != (a->space & kSMemory)) {
    if (!quiet) diagmsg(ctx, CpMsg::attributespace, name);
    return;
  }
  if (quiet) {
    for (TypeNode *t = s->type, *u = a->type; t && u && t->code == u->code; t = t->sub, u = u->sub)
      if (t->code == kTyPointer) t->space |= u->space;
  } else if (!attributetypes(ctx, s->type, a->type, name)) {
    return;
  }
  s->space |= a->space;
}

// Enters a declarator at file scope or checks it against the earlier declaration.
Symbol* enterfilescope(CpContext& ctx, Decl& d) {
  Symbol* old = lookup(ctx, d.name, ctx.idents);
  if (old && old->kind != kKEnumMember) {
    std::string_view n = text(d.name);
    bool ok = true;
    // A typedef name can't be declared again at file scope, not even with the same type, nor can
    // an object's name become a typedef.
    if (old->kind == kKTypedef || d.kind == kKTypedef) {
      diagmsg(ctx, CpMsg::redeclaredtypedef, n);
      ok = false;
    } else if (old->kind == kKAlias) {
      diagmsg(ctx, CpMsg::redeclaredlocalized, n);
      ok = false;
    } else if ((d.kind == kKStatic && old->kind != kKStatic) || !sametype(ctx, old->type, d.type) ||
               (ctx.opt.sa && ((old->space ^ d.space) & (kSConst | kSVolatile)))) {
      diagmsg(ctx, CpMsg::redeclaredexternal, n);
      ok = false;
    }
    // Null tells `externaldeclaration` to carry on with a scratch symbol, so the rest of the
    // declaration is still read while the earlier symbol stays as it was.
    if (!ok) return nullptr;
    // After `int f();` a later prototype brings the parameter types, so the symbol takes it over.
    // The reverse order keeps the prototype.
    if (old->type->code == kTyFunction && d.type->code == kTyFunction && !old->type->prototype && d.type->prototype) {
      old->type = d.type;
      old->space = d.space;
    }
    // `extern int x;` followed by `int x;` turns the reference into a definition. Repeating
    // `extern` leaves it a reference.
    if (old->kind == kKExtern && !d.hasclass) old->kind = kKPlain;
    // A temporary symbol carries the new type, because `mergetypes` works on symbols.
    Symbol tmp;
    tmp.type = d.type;
    mergetypes(ctx, old, &tmp);
    std::uint16_t space = mergespace(ctx, d.space, d.kind, d.type->code);
    if ((old->space & kSMemory) && (space & kSMemory) && (old->space & kSMemory) != (space & kSMemory))
      diagmsg(ctx, CpMsg::spaceconflict);
    else old->space |= space;
    return old;
  }
  Symbol* s = newsym(ctx, &ctx.idents, d.name, d.kind, d.type);
  s->flags |= kFDefined;
  s->line = d.line;
  s->column = d.column;
  s->space = d.space;
  if (d.kind != kKTypedef) {
    // The attribute must come before the defaults. `mergespace` fills in a memory space only where
    // none is set, so a default put in first could clash with the attribute's space.
    applyattribute(ctx, s);
    s->space = mergespace(ctx, s->space, d.kind, d.type->code);
  }
  return s;
}

}  // namespace

// Completes a space word from the default tables without overriding a memory space already in it.
// Functions have their own table, const data uses `consttable`, and the rest uses the data table.
// Const automatic objects and plain parameters stay with the data table.
std::uint16_t mergespace(const CpContext& ctx, std::uint16_t word, int kind, std::uint8_t typecode) {
  const std::array<std::uint16_t, 4>* table = &ctx.dataspaces;
  if (typecode == kTyFunction) table = &ctx.fnspaces;
  else if ((word & kSConst) && kind != kKAuto && kind != kKParam) table = ctx.consttable;
  // The four entries are: 0 for file-scope and extern objects, 1 for static ones, 2 for parameters
  // and locals of automatic or register kind, 3 for what a pointer points at.
  int entry = (kind == kKParam || kind == kKRegParam || kind == kKAuto || kind == kKRegister) ? 2
              : kind == 99                                                                   ? 3
              : kind == kKStatic                                                             ? 1
                                                                                             : 0;
  std::uint16_t e = (*table)[static_cast<std::size_t>(entry)];
  if (!(word & kSMemory)) word |= e & kSMemory;
  if (!(word & 0x05FF)) word |= e & 0xCFFF;
  return word;
}

// The low byte of `m` sets the function table and is shifted up to where the space bits lie; the
// next byte sets the data table as it stands. 0x0201 gives 0x0100 for functions and 0x0200 for
// data. A half that is 0 leaves its table alone.
void setmodel(CpContext& ctx, int m) {
  if (m & 0xFF) ctx.fnspaces.fill(static_cast<std::uint16_t>((m & 0xFF) << 8));
  if (m & 0xFF00) ctx.dataspaces.fill(static_cast<std::uint16_t>(m & 0xFF00));
}

void enterspacemodifiers(CpContext& ctx) {
  setupbuiltins(ctx);
  for (const auto& p : kPredefined) {
    Symbol* s = newsym(ctx, &ctx.spaces, intern(ctx, p.name), kKPlain, nullptr);
    s->value = p.bits;
    s->flags |= kFDefined;
  }
  setmodel(ctx, ctx.opt.m);
}

namespace {

// old-style-parameters = {specifiers declarator {"," declarator} ";"}: each declarator gives its
// type to the parameter of that name.
void oldstyleparams(CpContext& ctx, TypeNode* fn) {
  if (ctx.opt.p) diagmsg(ctx, CpMsg::oldstyleargs);
  while (startsdecl(ctx, gettoken(ctx))) {
    ungettoken(ctx);
    Decl base;
    declspec(ctx, base, kParameter);
    if (base.implicit && ctx.warnlevel != 0) diagmsg(ctx, CpMsg::implicitarg);
    for (;;) {
      Decl d = base;
      if (!declarator(ctx, d, false)) break;
      // The same adjustment as in `parameters`, so an old-style array or function argument ends up
      // with the type a prototype would give it.
      if (d.type->code == kTyFunction || d.type->code == kTyArray) {
        TypeNode* p = ctx.types.make(kTyPointer, d.type->code == kTyArray ? d.type->sub : d.type);
        p->space = mergespace(ctx, d.space, 99, p->sub->code);
        d.space = 0;
        d.type = p;
      }
      Symbol* p = nullptr;
      // Names are compared by pointer, which works because equal spellings share one interned
      // `Name`.
      for (Symbol* q = fn->params; q && d.name; q = q->link)
        if (q->name == d.name) p = q;
      if (!d.name) {
        diagmsg(ctx, CpMsg::missingargname);
      } else if (!p) {
        diagmsg(ctx, CpMsg::notanargument, text(d.name));
      } else {
        // The entry is filled in where it stands, so the parameters keep the order of the name
        // list and not that of their declarations. A name that gets no declaration keeps its null
        // type here.
        p->type = d.type;
        p->kind = d.kind == kKRegister ? kKRegParam : kKParam;
        p->space = mergespace(ctx, d.space, p->kind, d.type->code);
        p->line = d.line;
        p->column = d.column;
      }
      if (gettoken(ctx).code != kComma) {
        ungettoken(ctx);
        break;
      }
    }
    if (gettoken(ctx).code != kSemi) {
      ungettoken(ctx);
      diagmsg(ctx, CpMsg::missingargsemi);
      return;
    }
  }
  ungettoken(ctx);
}

}  // namespace

// external-declaration = specifiers [declarator [init | "@" address | body] {"," declarator ...}] ";"
void externaldeclaration(CpContext& ctx) {
  ctx.declaredsomething = true;
  Decl base;
  declspec(ctx, base, kFileScope);
  if (base.implicit) diagmsg(ctx, CpMsg::implicitglobal);
  // A declaration may consist of specifiers alone, such as a struct definition with its tag.
  if (gettoken(ctx).code == kSemi) return;
  ungettoken(ctx);
  for (;;) {
    Decl d = base;
    if (!declarator(ctx, d, false)) {
      diagmsg(ctx, CpMsg::incompletedecl);
      skipto(ctx, kSemi);
      gettoken(ctx);
      return;
    }
    if (!d.name) diagmsg(ctx, CpMsg::missingname);
    if (d.name && d.name->text.size() > ir::kMaxNameText) diagmsg(ctx, CpMsg::nametoolong, d.name->text);
    // The type is still the very node of the typedef, so the function was declared by its name
    // alone, as in `F f;`. With `F *p;` the declarator has put a pointer round it and the test
    // fails.
    if (d.fntypedef && d.type == base.type) diagmsg(ctx, CpMsg::invalidfndecl);
    Symbol* s = d.name ? enterfilescope(ctx, d) : nullptr;
    Symbol scratch;
    if (!s) {
      // Goes on with the declaration itself, entered nowhere.
      scratch.type = d.type;
      scratch.name = d.name;
      scratch.kind = d.kind;
      scratch.space = d.space;
      s = &scratch;
    }
    if (d.kind != kKTypedef) {
      s->flags |= kFDeclared;
      // A static object is known by a label number, and 0 means none yet. The test keeps a
      // redeclaration from replacing the label that earlier uses already refer to.
      if (s->kind == kKStatic && s->type->code != kTyFunction && s->value == 0) s->value = newlabel(ctx);
    }
    // Objects and functions (with -xx typedefs too) join the source file's symbol list once.
    if (s != &scratch && !s->onfilelist && (d.kind != kKTypedef || ctx.opt.xx)) {
      // The flag keeps a name that is declared several times from being linked in twice, which
      // would make the list run in a circle.
      s->filenext = ctx.filesyms;
      ctx.filesyms = s;
      s->onfilelist = true;
    }
    putspaces(ctx);
    const Token& t = gettoken(ctx);
    // The declarator's own identifier list (an earlier `int f();` leaves the symbol none).
    bool oldstyle = d.type->code == kTyFunction && !d.type->prototype && d.type->params;
    if (oldstyle && startsdecl(ctx, t)) {
      // The parameter declarations of an old-style definition, then its body.
      ungettoken(ctx);
      oldstyleparams(ctx, d.type);
      if (gettoken(ctx).code == kLBrace) {
        ungettoken(ctx);
        // The function gets `d.type`, not the symbol's type, because the parameter names and the
        // types just read are in this declarator's node.
        funcdef(ctx, s, d.type, d.line);
        return;
      }
      // Parameter declarations without a body.
      ungettoken(ctx);
      diagmsg(ctx, CpMsg::badfndecl);
      skipto(ctx, kSemi);
      gettoken(ctx);
      return;
    }
    if (oldstyle && t.code != kLBrace) diagmsg(ctx, CpMsg::uselessarglist);
    if (t.code == kAt && s != &scratch) {
      alias(ctx, s);
    } else if (t.code == kLBrace && s->type->code == kTyFunction) {
      ungettoken(ctx);
      funcdef(ctx, s, d.type, d.line);
      // A function body ends the declaration: no comma or semicolon is looked for after it.
      return;
    } else if (t.code == kAssign) {
      // The `=` is put back because the initializer stage reads it itself. The same holds for the
      // opening brace of a body.
      ungettoken(ctx);
      initglobal(ctx, s);
    } else {
      ungettoken(ctx);
      // An object of type void can only be declared extern.
      if (s->kind != kKExtern && s->kind != kKTypedef && s->type && s->type->code == kTyVoid)
        diagmsg(ctx, CpMsg::invalidvoiddecl);
    }
    const Token& sep = gettoken(ctx);
    if (sep.code == kSemi) return;
    if (sep.code != kComma) {
      ungettoken(ctx);
      diagmsg(ctx, CpMsg::incompletedecl);
      skipto(ctx, kSemi);
      gettoken(ctx);
      return;
    }
  }
}

// ---- block scope ---------------------------------------------------------------------------

BlockMarks openblock(CpContext& ctx) {
  // The marks are the current heads of the two lists. New symbols go in front, so whatever lies
  // before a mark belongs to the open block, and a lookup bounded by it sees this block only.
  BlockMarks saved{ctx.blockmark, ctx.tagmark};
  ctx.blockmark = ctx.idents;
  ctx.tagmark = ctx.localtags;
  ++ctx.blockdepth;
  return saved;
}

Symbol* closeblock(CpContext& ctx, const BlockMarks& saved) {
  // The block's identifiers are popped up to its own mark, so this has to happen before the outer
  // mark is restored. `saved` must come from the matching `openblock`, or the wrong symbols would
  // go.
  Symbol* locals = popidents(ctx, ctx.blockmark);
  ctx.localtags = ctx.tagmark;
  ctx.blockmark = saved.idents;
  ctx.tagmark = saved.tags;
  --ctx.blockdepth;
  return locals;
}

namespace {

// A block-scope `extern` names the object of an outer declaration: the types must agree and
// the composite is kept; an outer `static` is the object itself, so the local gives way to it.
void externlocal(CpContext& ctx, Symbol* s) {
  // Starting at the block mark skips this block's own names, including the symbol just entered, so
  // only outer declarations are found.
  Symbol* outer = lookup(ctx, s->name, ctx.blockmark);
  if (!outer || !(outer->flags & kFDeclared)) return;
  if (!sametype(ctx, outer->type, s->type)) {
    diagmsg(ctx, CpMsg::redeclaredexternal, text(s->name));
  } else if (outer->kind == kKStatic) {
    unnameident(s);
  } else {
    mergetypes(ctx, s, outer);
    if ((outer->space & kSMemory) && (s->space & kSMemory) && (outer->space & kSMemory) != (s->space & kSMemory))
      diagmsg(ctx, CpMsg::spaceconflict);
    else s->space |= outer->space;
  }
}

// One declarator of a block: a new local, or the checks against this block's own names.
void localdeclarator(CpContext& ctx, Decl& d) {
  // Without a storage class a function declared in a block is extern, anything else automatic.
  std::uint8_t kind = d.hasclass ? d.kind : static_cast<std::uint8_t>(d.type->code == kTyFunction ? kKExtern : kKAuto);
  Symbol* old = lookup(ctx, d.name, ctx.idents, ctx.blockmark);
  // Within one block only an extern may be named again, and then without a new symbol, provided
  // the second one is extern or a function too.
  if (old && old->kind != kKExtern) {
    diagmsg(ctx, CpMsg::redeclaredlocal, text(d.name));
    return;
  }
  if (old && (kind == kKExtern || (!d.hasclass && d.type->code == kTyFunction))) {
    if (!sametype(ctx, old->type, d.type)) diagmsg(ctx, CpMsg::redeclaredexternal, text(d.name));
    return;
  }
  // A register _Bool that gets no slot is laid out as an automatic one: its own bit type too.
  if ((kind == kKAuto || kind == kKRegister) && d.type->code == kTyBool) d.type = booltype(ctx);
  Symbol* s = newsym(ctx, &ctx.idents, d.name, kind, d.type);
  s->space = d.space;
  s->flags |= kFDefined;
  s->line = d.line;
  s->column = d.column;
  if (gettoken(ctx).code == kAt) {
    // The flag is set first because `alias` writes the symbol's definition before it returns.
    s->flags |= kFFnLocal;
    alias(ctx, s);
  } else {
    ungettoken(ctx);
  }
  if (kind == kKStatic && s->value == 0) s->value = newlabel(ctx);
  // Each expansion of an inline body would make a static of its own.
  if (kind == kKStatic && ctx.fn.function && (ctx.fn.function->space & kSInline))
    diagmsg(ctx, CpMsg::inlinestatic, text(d.name));
  if (kind != kKTypedef) s->space = mergespace(ctx, s->space, s->kind, d.type->code);
  // Automatic objects live on the stack, so a memory space written for one must be that of table
  // entry 2. The test uses `d.space`, the word as written, because `s->space` already has defaults
  // in it.
  std::uint16_t stack = ctx.dataspaces[2] & kSMemory;
  if (kind == kKAuto && (d.space & kSMemory) && (d.space & kSMemory) != stack)
    diagmsg(ctx, CpMsg::invalidlocalspace, text(d.name));
  if (gettoken(ctx).code == kAssign) {
    ungettoken(ctx);
    initlocal(ctx, s);
    return;
  }
  ungettoken(ctx);
  if (kind == kKExtern) externlocal(ctx, s);
  if (d.type->code == kTyFunction) {
    // The search starts behind the symbol just entered, which would otherwise find itself. A
    // block-scope static function is accepted without a message only if a function of that name
    // has already been emitted.
    Symbol* fn = lookup(ctx, d.name, s->next);
    if (kind == kKStatic && !(fn && (fn->flags & kFEmitted))) diagmsg(ctx, CpMsg::staticundefined, text(d.name));
    if (!d.type->prototype && d.type->params) diagmsg(ctx, CpMsg::uselessarglist);
  }
}

}  // namespace

// local-declaration = specifiers [declarator {"," declarator}] ";"
void localdeclarations(CpContext& ctx) {
  for (;;) {
    if (!startsdecl(ctx, gettoken(ctx))) {
      // The first token that starts no declaration is put back: it begins the statements of the
      // block.
      ungettoken(ctx);
      return;
    }
    ungettoken(ctx);
    Decl base;
    declspec(ctx, base, kEverywhere);
    if (base.implicit) diagmsg(ctx, CpMsg::implicitlocal);
    bool seen = false;
    const Token* next = nullptr;
    for (;;) {
      Decl d = base;
      if (!declarator(ctx, d, false)) {
        // A token is fetched on this way out too, so that the check for `;` after the loop has one
        // to look at and to put back.
        next = &gettoken(ctx);
        break;
      }
      if (!d.name) diagmsg(ctx, CpMsg::missinglocalname);
      else if (d.name->text.size() > ir::kMaxNameText) diagmsg(ctx, CpMsg::nametoolong, d.name->text);
      else localdeclarator(ctx, d);
      seen = true;
      next = &gettoken(ctx);
      if (next->code != kComma) break;
    }
    if (next->code != kSemi) {
      ungettoken(ctx);
      diagmsg(ctx, CpMsg::missinglocalsemi);
      skipto(ctx, kSemi);
      if (gettoken(ctx).code != kSemi) ungettoken(ctx);
    }
    if (!seen) diagmsg(ctx, CpMsg::incompletedecl);
  }
}

// pragma-attribute = specifiers declarator ["@" address]
bool attributepragma(CpContext& ctx) {
  Decl d;
  if (!declspec(ctx, d, kEverywhere)) {
    diagmsg(ctx, CpMsg::badattributesyntax);
    skipto(ctx, kSemi);
    return true;
  }
  declarator(ctx, d, true);
  if (!d.name) {
    diagmsg(ctx, CpMsg::missingattributename);
    skipto(ctx, kSemi);
    return true;
  }
  if (lookup(ctx, d.name, ctx.attributes)) {
    diagmsg(ctx, CpMsg::duplicateattribute, text(d.name));
    return true;
  }
  // An attribute has to come before the declaration it applies to, because `applyattribute` looks
  // it up only when a name is first entered.
  if (lookup(ctx, d.name, ctx.idents)) {
    diagmsg(ctx, CpMsg::redeclaredattribute, text(d.name));
    return true;
  }
  Symbol* a = newsym(ctx, &ctx.attributes, d.name, d.kind, d.type);
  a->space = d.space;
  a->line = d.line;
  a->column = d.column;
  putspaces(ctx);
  return true;
}

// type-name = specifiers abstract-declarator
bool readtypename(CpContext& ctx, TypeNode*& type) {
  // When no type starts here the token is put back and nothing has been consumed, so the caller
  // can read something else, such as an expression.
  bool starts = startsdecl(ctx, gettoken(ctx));
  ungettoken(ctx);
  if (!starts) return false;
  Decl d;
  // The mask 0 makes every storage class an error inside a type name.
  declspec(ctx, d, 0);
  declarator(ctx, d, true);
  if (d.name) diagmsg(ctx, CpMsg::nameinabstract);
  type = d.type;
  return true;
}

bool isenummember(CpContext& ctx, std::string_view name) {
  // The spelling is interned first because `lookup` takes a `Name`, not text.
  const Symbol* s = lookup(ctx, intern(ctx, name), ctx.idents);
  return s && s->kind == kKEnumMember;
}

}  // namespace cp05
