// Type relations of the 68HC05 target: sizes, structural equality, assignability, the
// composite of a redeclaration, the warnings of an assignment, and the check at the end of
// the unit that writes tentative definitions, public definitions and external references.
#include <array>

#include "parser/function.h"

namespace cp05 {

namespace {

// An enum stands for the integer type its sub points to, so callers compare codes without treating
// enums apart. An enum with no sub comes back as it is, and null passes through.
const TypeNode* integertype(const TypeNode* t) {
  while (t && t->code == kTyEnum && t->sub) t = t->sub;
  return t;
}

// No memory space counts as near; tiny < near < far.
int spacerank(std::uint16_t word) {
  switch (word & kSMemory) {
    case kSTiny: return 0;
    case kSFar: return 2;
    default: return 1;
  }
}

bool isrecord(const TypeNode* t) { return t->code == kTyStruct || t->code == kTyUnion; }

// Counts the parameters ahead of the end marker, a nameless void entry. Reaching that marker
// clears ellipsis; a list that runs out without it counts as variadic. So a list holding just the
// marker gives 0 and no ellipsis, while an empty list gives 0 with ellipsis set.
std::size_t paramcount(const TypeNode* fn, bool& ellipsis) {
  std::size_t n = 0;
  ellipsis = true;
  for (const Symbol* p = fn->params; p; p = p->link) {
    if (p->type && p->type->code == kTyVoid && !p->name) {
      ellipsis = false;
      break;
    }
    ++n;
  }
  return n;
}

// Two prototypes are compared entry by entry, a prototype against an old-style function by
// parameter count alone, and two old-style functions always agree.
bool sameparams(const CpContext& ctx, const TypeNode* a, const TypeNode* b) {
  if (a->prototype && b->prototype) {
    const Symbol* p = a->params;
    const Symbol* q = b->params;
    for (; p && q; p = p->link, q = q->link) {
      const TypeNode* pt = p->type;
      const TypeNode* qt = q->type;
      if (pt->code == kTyPointer && qt->code == kTyPointer) {
        // A void pointer on either side matches any pointer here, before qualifiers or memory
        // spaces are looked at.
        if ((pt->sub && pt->sub->code == kTyVoid) || (qt->sub && qt->sub->code == kTyVoid)) continue;
        if (ctx.opt.sa && (pt->space & (kSConst | kSVolatile)) != (qt->space & (kSConst | kSVolatile))) return false;
      }
      if (!sametype(ctx, pt, qt)) return false;
    }
    // Both lists must end together. The void end marker is an entry too, so a variadic list and a
    // fixed one with the same parameters differ in length and fail here.
    return !p && !q;
  }
  if (a->prototype || b->prototype) {
    const TypeNode* proto = a->prototype ? a : b;
    const TypeNode* other = a->prototype ? b : a;
    bool ellipsis;
    std::size_t n = paramcount(proto, ellipsis);
    // A variadic prototype never matches a function without one; an old-style declaration that
    // lists no parameters matches any other prototype.
    if (ellipsis) return false;
    if (!other->params) return true;
    std::size_t names = 0;
    for (const Symbol* p = other->params; p; p = p->link) ++names;
    return names == n;
  }
  return true;
}

}  // namespace

bool isinteger(const TypeNode* t) {
  t = integertype(t);
  return t && (t->code == kTyBool || (t->code >= kTyChar && t->code <= kTyBits32));
}

// Size in bytes, with 0 for a type whose size is not known; quiet suppresses the message that
// would go with it. Pointers depend on their memory space: 1 byte for tiny, 4 for far, otherwise
// 2.
std::int32_t typesize(CpContext& ctx, const TypeNode* t, bool quiet) {
  switch (t->code) {
    case kTyBool: case kTyChar: case kTyUChar: case kTyBits8: return 1;
    case kTyShort: case kTyUShort: case kTyBits16: case kTyInt: case kTyUInt: case kTyBitsInt: return 2;
    case kTyLong: case kTyULong: case kTyBits32: case kTyFloat: case kTyDouble: return 4;
    case kTyPointer: return (t->space & kSMemory) == kSTiny ? 1 : (t->space & kSMemory) == kSFar ? 4 : 2;
    case kTyEnum:
      if (!t->complete && !ctx.opt.ne && !quiet) diagmsg(ctx, CpMsg::enumsizeunknown);
      return t->sub ? typesize(ctx, t->sub, quiet) : 2;
    case kTyStruct: case kTyUnion:
      if (!t->complete) {
        if (!quiet) diagmsg(ctx, CpMsg::recordsizeunknown);
        return 0;
      }
      return t->size;
    case kTyArray:
      if (t->dim == 0) {
        if (!quiet) diagmsg(ctx, CpMsg::arraysizeunknown);
        return 0;
      }
      // Nested arrays multiply through the recursion: an int array of 3 by 4 gives 3 * (4 * 2) =
      // 24.
      return t->dim * typesize(ctx, t->sub, quiet);
  }
  if (!quiet) diagmsg(ctx, CpMsg::sizeunknown);
  return 0;
}

// Same result as typesize for complete types, but array products are formed in 64 bits and stop at
// INT64_MAX, so a huge array still compares as too large instead of wrapping to a small size.
std::int64_t fullsize(CpContext& ctx, const TypeNode* t) {
  if (t->code != kTyArray) return typesize(ctx, t, true);
  std::int64_t element = fullsize(ctx, t->sub);
  if (element && t->dim > INT64_MAX / element) return INT64_MAX;
  return t->dim * element;
}

bool fitsaddressspace(CpContext& ctx, TypeNode* type, std::string_view what, long line, std::uint32_t column) {
  std::int64_t size = fullsize(ctx, type);
  if (size <= kMaxObject) return true;
  std::string argument = std::string(what) + " (" + std::to_string(size) + " bytes)";
  if (line) diagat(ctx, line, column, CpMsg::objecttoolarge, argument);
  else diagmsg(ctx, CpMsg::objecttoolarge, argument);
  // Goes from the outermost dimension inwards, cutting each level that is still too large to one
  // element. Inner levels that fit keep their dimension. This changes the type node itself, so
  // everything sharing it sees the reduced size.
  for (TypeNode* t = type; t->code == kTyArray; t = t->sub)
    if (fullsize(ctx, t) > kMaxObject) t->dim = 1;
  return false;
}

// Compares one level per round and then steps both types to their sub. Qualifiers on a pointer are
// not compared here, only its memory space.
bool sametype(const CpContext& ctx, const TypeNode* a, const TypeNode* b) {
  for (;;) {
    if (a == b) return true;
    if (!a || !b) return false;
    a = integertype(a);
    b = integertype(b);
    if (a->code != b->code) return false;
    switch (a->code) {
      case kTyStruct: case kTyUnion:
        // Tagged records are the same when they share the tag; untagged ones only when they are
        // the same node.
        return a->tag ? a->tag == b->tag : a == b;
      case kTyPointer:
        if (spacerank(a->space) != spacerank(b->space)) return false;
        break;
      case kTyArray:
        // A dimension of 0 means unknown and agrees with every other, so int[] equals int[3], but
        // int[3] does not equal int[4].
        if (a->dim && b->dim && a->dim != b->dim) return false;
        break;
      case kTyFunction:
        if (!sameparams(ctx, a, b)) return false;
        break;
      case kTyBits8: case kTyBits16: case kTyBitsInt: case kTyBits32:
        return a->width == b->width && a->bitoffset == b->bitoffset;
      default:
        if (!a->sub && !b->sub) return true;
    }
    a = a->sub;
    b = b->sub;
  }
}

// The order of the tests matters: once records and non-pointer targets are settled, the rest may
// assume a pointer target, and after the next two returns a pointer source as well.
bool assignable(const CpContext& ctx, const TypeNode* target, const TypeNode* source) {
  target = integertype(target);
  source = integertype(source);
  if (isrecord(target)) return sametype(ctx, target, source);
  if (target->code != kTyPointer)
    return source->code != kTyPointer && !isrecord(source);
  if (source->code == kTyArray || source->code == kTyFunction) return true;
  if (source->code != kTyPointer) return false;
  // A pointer may move to an equal or wider space, tiny to near for instance, but not from far to
  // near, where the address would lose bytes.
  if (spacerank(source->space) > spacerank(target->space)) return false;
  if (ctx.opt.sa && (source->space & ~target->space & (kSConst | kSVolatile))) return false;
  const TypeNode* a = target->sub;
  const TypeNode* b = source->sub;
  if (a->code == kTyVoid || b->code == kTyVoid) return true;
  // Below the outer level the spaces must be equal, not just convertible: the inner pointers lie
  // in memory at their own size, 1, 2 or 4 bytes, and access through the target type would use the
  // wrong one.
  for (const TypeNode *p = a, *q = b; p && q && p->code == kTyPointer && q->code == kTyPointer; p = p->sub, q = q->sub)
    if (spacerank(p->space) != spacerank(q->space)) return false;
  return sametype(ctx, a, b);
}

// Completes the older declaration in place with what the newer one adds: after int a[] a later int
// a[5] sets the dimension to 5. The walk stops where the codes differ, so callers that need
// matching types must check that themselves. The parameter list is shared with the newer type, not
// copied.
void mergetypes(CpContext&, Symbol* old, const Symbol* now) {
  TypeNode* a = old->type;
  const TypeNode* b = now->type;
  for (; a && b && a->code == b->code; a = a->sub, b = b->sub) {
    if (a->code == kTyPointer) a->space |= b->space;
    else if (a->code == kTyArray && a->dim == 0) a->dim = b->dim;
    else if (a->code == kTyFunction && !a->prototype && b->prototype) a->params = b->params, a->prototype = true;
    if (a->code == kTyStruct || a->code == kTyUnion || a->code == kTyEnum) break;
  }
}

// Uses the type codes as ranks, with int and unsigned int lowered by 0x10 to find their place.
// Equal ranks are not wider.
bool wider(std::uint8_t a, std::uint8_t b) {
  auto rank = [](std::uint8_t c) { return (c == kTyInt || c == kTyUInt) ? static_cast<std::uint8_t>(c - 0x10) : c; };
  return rank(a) > rank(b);
}

void checkassign(CpContext& ctx, const TypeNode* target, const TypeNode* source, std::optional<std::int32_t> constant) {
  target = integertype(target);
  source = integertype(source);
  bool floating = target->code == kTyFloat || target->code == kTyDouble;
  // A known integer constant is judged by its value, not its type, so storing an int constant 5 in
  // a char gives no warning.
  if (constant && isinteger(source) && !floating) {
    if (target->code == kTyBool) return;
    int bits = (target->code & 2) && target->code != kTyBool ? target->width : 8 * typesize(ctx, target, true);
    if (bits >= 32) return;
    bool issigned = isinteger(target) && !(target->code & 1) && target->code != kTyBool;
    std::int64_t v = *constant;
    if (issigned) {
      // Complementing a negative value lets one bound serve both ends: for 8 bits, -128 becomes
      // 127 and passes, while -129 becomes 128 and is reported.
      if (v < 0) v = ~v;
      if (v >= (std::int64_t{1} << (bits - 1))) diagmsg(ctx, CpMsg::valueoutofrange);
    } else {
      bool sourcesigned = !(source->code & 1);
      if (v < 0 && sourcesigned) {
        // Targets that are not signed integers, pointers included, take 0 up to 2^bits - 1: with 8
        // bits, 255 passes and 256 is reported. A negative value from a signed source is reported
        // at once.
        diagmsg(ctx, CpMsg::valueoutofrange);
      } else if (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) >= (std::uint64_t{1} << bits)) {
        diagmsg(ctx, CpMsg::valueoutofrange);
      }
    }
    return;
  }
  if (source->code == kTyFunction || source->code == kTyArray) {
    // taken as a pointer
    if (2 > typesize(ctx, target, true) && target->code != kTyPointer) diagmsg(ctx, CpMsg::truncating);
    return;
  }
  // Floating types weigh double their size, so float to long (8 against 4) warns though both take
  // 4 bytes, while long to float does not. Float and double weigh the same.
  auto weight = [&](const TypeNode* t) {
    std::int32_t n = typesize(ctx, t, true);
    return (t->code == kTyFloat || t->code == kTyDouble) ? 2 * n : n;
  };
  if (weight(source) > weight(target)) diagmsg(ctx, CpMsg::truncating);
}

// Walks the file-scope identifiers newest first; the storage of tentative definitions is
// written at every check, the undefined names and the public and external records only at the
// final one. After an error nothing is written, but every finding is still reported.
void checkunit(CpContext& ctx, bool final) {
  // Read once on entry, so the whole check either writes or does not.
  const bool write = ctx.errors == 0;
  auto text = [](const Symbol* s) { return s->name ? std::string_view(s->name->text) : std::string_view(); };
  // A finding about a declaration is reported where it was declared.
  auto at = [&](const Symbol* s, CpMsg m) {
    if (s->line) diagat(ctx, s->line, s->column, m, text(s));
    else diagmsg(ctx, m, text(s));
  };
  for (Symbol* s = ctx.idents; s; s = s->next) {
    if (s->flags & kFDefined) {
      // The emitted flag keeps repeated checks from writing the same storage twice.
      if ((s->kind != kKPlain && s->kind != kKStatic) || (s->flags & kFEmitted)) continue;
      if (s->type->code == kTyFunction) {
        if (final && s->kind == kKStatic && (s->flags & kFUsed))
          at(s, CpMsg::staticundefined);
        continue;
      }
      if (s->type->code == kTyArray && s->type->dim == 0) {
        // A later declaration may still supply the dimension, so an open array waits for the final
        // check.
        if (!final) continue;
        at(s, CpMsg::arraysizeunknownof);
        s->type->dim = 1;
        s->flags |= kFEmitted;
        continue;
      }
      if (final && s->kind == kKStatic && !(s->flags & kFUsed)) continue;
      // An array whose elements were an incomplete struct when it was declared.
      if (s->type->code == kTyArray && !fitsaddressspace(ctx, s->type, text(s), s->line, s->column)) continue;
      if (write) {
        putsymdef(ctx, s);
        // Void reserves 0 directly, because typesize has no case for it and would report an
        // unknown size.
        putreserve(ctx, s->type->code == kTyVoid ? 0 : typesize(ctx, s->type));
        putend(ctx);
      }
      s->flags |= kFEmitted;
    } else if (final && s->kind != kKExtern && s->kind != kKTypedef && s->kind != kKEnumMember && !(s->flags & kFReported)) {
      // Marks the name so that it is reported as undefined only once.
      s->flags |= kFReported;
      diagat(ctx, s->line, s->column, CpMsg::undefined, text(s));
    }
  }
  if (!final) return;
  for (Symbol* s = ctx.idents; s; s = s->next) {
    if (s->kind == kKExtern) {
      if (!write) continue;
      // The last argument is 1 for a function emitted in this unit and 0 for a name that is merely
      // used; an extern that is neither gets no record.
      if (s->type->code == kTyFunction && (s->flags & kFEmitted)) putxref(ctx, s, 1);
      else if (s->flags & kFUsed) putxref(ctx, s, 0);
    } else if (s->kind == kKPlain && (s->flags & kFDefined)) {
      if (s->type->code == kTyArray && s->type->dim == 0) at(s, CpMsg::arrayofunknownsize);
      else if (!write) continue;
      else if (s->type->code != kTyFunction || (s->flags & kFEmitted)) putxref(ctx, s, 1);
      else if (s->flags & kFUsed) putxref(ctx, s, 0);  // a function declared here, defined elsewhere
    }
  }
}

}  // namespace cp05
