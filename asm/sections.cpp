// Sections and code emission.
//
// A section is a named stream of bytes with a location counter, an origin, its relocation
// stream and its jump-stub table. Seven default sections are made for each source file; the
// `section` statement makes more. Bytes are stored only in passes after the first (the first
// pass only counts) and never for bss sections. The `offset` pseudo-section measures
// structure offsets: it only advances, and the next statement that emits code returns to the
// section it came from. Every advance is bounded, so that a huge `ds` or `org` is an error
// rather than an exhausted memory.
#include <cctype>

#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

constexpr std::uint32_t kMaxSectionSize = 0x1000000;
constexpr std::size_t kMaxSections = 0x10000;  // made in a first pass, before `new` instances are regrouped

struct DefaultSection {
  const char* name;
  std::uint8_t attrs;
  std::uint16_t state;
};

constexpr DefaultSection kDefaultSections[] = {
    {".text", objfile::kCode | objfile::kHilo, 0},
    {".data", objfile::kHilo, 0},
    {".bss", objfile::kHilo | objfile::kBss, 0},
    {".bsct", objfile::kZpage | objfile::kHilo, 0},
    {".ubsct", objfile::kZpage | objfile::kHilo | objfile::kBss, 0},
    {".debug", objfile::kHilo, kAuxiliary},
    {".info.", 0, kAuxiliary},
};

struct AttributeWord {
  const char* name;
  std::uint8_t bit;  // 0: the `new` request
};

constexpr AttributeWord kAttributeWords[] = {
    {"abs", objfile::kAbs},
    {"bit", objfile::kBit},
    {"bss", objfile::kBss},
    {"new", 0},
    {"code", objfile::kCode},
    {"even", objfile::kEven},
    {"hilo", objfile::kHilo},
    {"long", objfile::kLong},
    {"zpage", objfile::kZpage},
};

std::uint8_t defaultattrs(const AsmContext& ctx) { return static_cast<std::uint8_t>(objfile::kHilo | (ctx.opt.a ? objfile::kAbs : 0)); }

AsmSection* makesection(AsmContext& ctx, std::string_view name, std::uint8_t attrs, std::uint16_t state) {
  auto s = std::make_unique<AsmSection>();
  s->name.assign(name);
  s->attrs = attrs;
  s->state = state;
  s->number = static_cast<int>(ctx.sections.size()) + 1;
  ctx.sections.push_back(std::move(s));
  return ctx.sections.back().get();
}

bool sameword(std::string_view a, const char* b) {
  std::string_view w = b;
  if (a.size() != w.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != w[i]) return false;
  return true;
}

void select(AsmContext& ctx, AsmSection* s) {
  sectionchange(ctx, false);
  ctx.cur = s;
  sectionchange(ctx, true);
}

}  // namespace

void initsections(AsmContext& ctx) {
  ctx.sections.clear();
  for (const DefaultSection& d : kDefaultSections) {
    if (d.state & kAuxiliary && std::string_view(d.name) == ".info." && ctx.opt.si) continue;
    std::uint8_t attrs = d.attrs;
    if (ctx.opt.a && !(d.state & kAuxiliary)) attrs |= objfile::kAbs;
    makesection(ctx, d.name, attrs, d.state);
  }
  ctx.offsetsec = AsmSection{};
  ctx.offsetsec.attrs = objfile::kBss | objfile::kAbs;
  ctx.sectionsmade.clear();
  ctx.newseen = ctx.newmade = 0;
  ctx.boundnumbers.fill(nullptr);
  ctx.savestack.clear();
  ctx.cur = ctx.sections.front().get();
}

void startsections(AsmContext& ctx) {
  for (auto& s : ctx.sections) {
    s->data.clear();
    if (ctx.passno > 1 && !(s->attrs & objfile::kBss)) s->data.reserve(s->loc);  // the size of the pass before
    s->relocs.clear();
    s->loc = s->mark = 0;
    s->stubs.clear();
    s->state &= static_cast<std::uint16_t>(~kClosed);
  }
  ctx.cur = ctx.sections.front().get();
  ctx.offsetfrom = nullptr;
  ctx.savestack.clear();
  ctx.sectionstmt = 0;
}

void endsections(AsmContext& ctx) {
  for (auto& s : ctx.sections) {
    if (!(s->attrs & objfile::kEven) || !(s->address() & 1) || s->bits()) continue;
    if (!(s->attrs & objfile::kBss)) s->data.push_back(static_cast<std::uint8_t>(ctx.opt.fill));
    ++s->loc;
  }
}

AsmSection* sectionnamed(AsmContext& ctx, std::string_view name) {
  for (auto& s : ctx.sections)
    if (!(s->state & kClosed) && s->name == name) return s.get();
  return nullptr;
}

void leaveoffset(AsmContext& ctx) {
  if (ctx.cur != &ctx.offsetsec) return;
  ctx.cur = ctx.offsetfrom ? ctx.offsetfrom : ctx.sections.front().get();
  ctx.offsetfrom = nullptr;
  ctx.lineaddr = ctx.cur->address();
}

void emitbyte(AsmContext& ctx, std::uint8_t b) {
  AsmSection* s = ctx.cur;
  if (s->loc >= kMaxSectionSize) {
    seterror(ctx, asmmsg(AsmMsg::valuetoolarge), true);
    return;
  }
  if (ctx.passno > 1 && !(s->attrs & objfile::kBss)) {
    if (!s->bits()) {
      s->data.push_back(b);
    } else {
      // One bit a value, set when the value is not zero, the first in bit 0 of a byte.
      if (s->loc % 8 == 0) s->data.push_back(0);
      if (b) s->data.back() = static_cast<std::uint8_t>(s->data.back() | 1u << (s->loc % 8));
    }
    if (ctx.listing) listbyte(ctx, b);
  }
  ++s->loc;
  s->state |= kInUse;
  ctx.lineshowaddr = true;
}

void advance(AsmContext& ctx, std::uint32_t count) {
  if (ctx.layout.recording) layoutcheck(ctx);
  AsmSection* s = ctx.cur;
  if (count > kMaxSectionSize - s->loc || s->loc > kMaxSectionSize) {
    seterror(ctx, asmmsg(AsmMsg::valuetoolarge), true);
    return;
  }
  if (ctx.passno > 1 && !(s->attrs & objfile::kBss) && s->bits()) {
    s->data.resize(bitbytes(s->loc + count), 0);  // reserved bits are clear
  } else if (ctx.passno > 1 && !(s->attrs & objfile::kBss)) {
    s->data.insert(s->data.end(), count, static_cast<std::uint8_t>(ctx.opt.fill));
    for (std::uint32_t i = 0; i < count && i < 6; ++i) listbyte(ctx, static_cast<std::uint8_t>(ctx.opt.fill));
  }
  s->loc += count;
  if (s != &ctx.offsetsec) s->state |= kInUse;
  // A line that reserves nothing (ds.b 0) shows no address, unless a label on it does.
  if (count > 0) ctx.lineshowaddr = true;
}

void emitoperand(AsmContext& ctx, const AsmValue& v, bool isbyte) {
  if (ctx.layout.recording) layoutstored(ctx);
  bool reloc = !v.absolute();
  if (reloc && ctx.cur->bits()) {
    // A field of a bit section is one bit: no address fits it.
    seterror(ctx, asmmsg(AsmMsg::badreloc));
    reloc = false;
  }
  if (reloc) {
    objfile::RelocType type;
    if (isbyte) {
      type = (v.kind & kPageSel) ? objfile::kRelocPage : (v.kind & (kHighSel | kProgSel)) == (kHighSel | kProgSel) ? objfile::kRelocProgHigh : (v.kind & kHighSel) ? objfile::kRelocHigh : objfile::kRelocLow;
    } else if (v.kind & kPageSel) {
      type = objfile::kRelocPageWord;
    } else if (v.kind & kHighSel) {
      seterror(ctx, asmmsg(AsmMsg::badreloc));
      type = objfile::kRelocWord;
    } else {
      type = (v.kind & kProgSel) ? objfile::kRelocProgWord : objfile::kRelocWord;
    }
    putreloc(ctx, type, v);
  }
  std::uint32_t u = static_cast<std::uint32_t>(v.value);
  if (isbyte) {
    emitbyte(ctx, static_cast<std::uint8_t>(u));
  } else if (ctx.cur->attrs & objfile::kHilo) {
    emitbyte(ctx, static_cast<std::uint8_t>(u >> 8));
    emitbyte(ctx, static_cast<std::uint8_t>(u));
  } else {
    emitbyte(ctx, static_cast<std::uint8_t>(u));
    emitbyte(ctx, static_cast<std::uint8_t>(u >> 8));
  }
  if (reloc) markfield(ctx);
}

void emitlong(AsmContext& ctx, const AsmValue& v) {
  if (ctx.layout.recording) layoutstored(ctx);
  bool reloc = !v.absolute();
  if (reloc && ctx.cur->bits()) {
    seterror(ctx, asmmsg(AsmMsg::badreloc));
    reloc = false;
  }
  if (reloc) putreloc(ctx, objfile::kRelocLong, v);
  std::uint32_t u = static_cast<std::uint32_t>(v.value);
  bool hilo = (ctx.cur->attrs & objfile::kHilo) != 0;
  for (int i = 0; i < 4; ++i) emitbyte(ctx, static_cast<std::uint8_t>(u >> (hilo ? 24 - 8 * i : 8 * i)));
  if (reloc) markfield(ctx);
}

void emitinfo(AsmContext& ctx, std::string_view text) {
  if (ctx.opt.si) return;
  AsmSection* info = nullptr;
  for (auto& s : ctx.sections)
    if (s->name == ".info." && (s->state & kAuxiliary)) info = s.get();
  if (!info) return;
  for (char c : text) {
    if (ctx.passno > 1) info->data.push_back(c == '\n' ? 0 : static_cast<std::uint8_t>(c));
    ++info->loc;
  }
  info->state |= kInUse;
}

void addstub(AsmContext& ctx, const AsmValue& target, std::uint32_t address) {
  ctx.cur->stubs[StubKey{target.value, target.sym, target.section}] = address;
}

const std::uint32_t* findstub(AsmContext& ctx, const AsmValue& target) {
  auto it = ctx.cur->stubs.find(StubKey{target.value, target.sym, target.section});
  return it == ctx.cur->stubs.end() ? nullptr : &it->second;
}

namespace {

// What a section statement's operands ask for: attributes, a fresh instance, a number.
struct SectionRequest {
  std::uint8_t attrs = 0;
  bool fresh = false;
  int number = -1;
};

// section-operands = [ ["+"|"-"] (attribute | section-name | number) { "," ... } ]
SectionRequest sectionoperands(AsmContext& ctx) {
  SectionRequest req;
  req.attrs = defaultattrs(ctx);
  bool first = true, anyitem = false;
  for (;;) {
    Token t = gettoken(ctx);
    if (t.code == Tok::End) {
      ungettoken(ctx, t);
      break;
    }
    bool remove = false, sign = false;
    if (t.code == Tok::Plus || t.code == Tok::Minus) {
      remove = t.code == Tok::Minus;
      sign = true;
      t = gettoken(ctx);
    }
    anyitem = true;
    if (t.code == Tok::Number) {
      if (!ctx.opt.m || req.number >= 0) {
        seterror(ctx, asmmsg(AsmMsg::syntax), true);
      } else if (t.number < 0 || t.number > 255) {
        seterror(ctx, asmmsg(AsmMsg::valuetoolarge), true);
      } else {
        req.number = t.number;
      }
    } else if (t.code == Tok::Ident) {
      const AttributeWord* word = nullptr;
      for (const AttributeWord& w : kAttributeWords)
        if (sameword(t.text, w.name)) word = &w;
      AsmSection* other = word ? nullptr : sectionnamed(ctx, t.text);
      std::uint8_t& attrs = req.attrs;
      if (word && word->bit == 0) {
        req.fresh = !remove;
      } else if (word) {
        attrs = remove ? static_cast<std::uint8_t>(attrs & ~word->bit) : static_cast<std::uint8_t>(attrs | word->bit);
      } else if (other) {
        if (first && !remove && !sign) attrs = 0;
        attrs = remove ? static_cast<std::uint8_t>(attrs & ~other->attrs) : static_cast<std::uint8_t>(attrs | other->attrs);
      } else {
        seterror(ctx, asmmsg(AsmText::unknownattribute, {t.text}), true);
      }
    } else {
      seterror(ctx, asmmsg(AsmMsg::syntax), true);
      skiprest(ctx);
      break;
    }
    first = false;
    if (peektoken(ctx).code == Tok::Comma) gettoken(ctx);
  }
  if (!anyitem) req.attrs = ctx.sections.front()->attrs;
  return req;
}

// The section an unlabelled statement selects by its number (255 is .bsct).
AsmSection* numberedsection(AsmContext& ctx, int number) {
  if (number < 0) {
    seterror(ctx, asmmsg(AsmMsg::missinglabel), true);
    return nullptr;
  }
  if (number == 255) return sectionnamed(ctx, ".bsct");
  AsmSection* bound = ctx.boundnumbers[static_cast<std::size_t>(number)];
  if (!bound) seterror(ctx, asmmsg(AsmMsg::sectionnotassigned), true);
  return bound;
}

// The section a labelled statement names: the open one of that name, or a new one (also for
// `new`, which closes the open one: `closed`), bound to the statement's number if it has one.
AsmSection* namedsection(AsmContext& ctx, const std::string& label, SectionRequest req, AsmSection*& closed) {
  std::string name = label;
  if (name.size() > objfile::kMaxSectionName) {
    seterror(ctx, asmmsg(AsmText::sectionnametoolong, {name}), true);
    name.resize(objfile::kMaxSectionName);
  }
  AsmSection* result = nullptr;
  AsmSection* existing = sectionnamed(ctx, name);
  if (req.fresh && existing) {
    // When a source asks for more sections than the object holds, only every
    // newstride-th `new` makes a fresh instance; the others continue the open one.
    if (ctx.newseen++ % ctx.newstride != 0) {
      req.fresh = false;
      result = existing;
    }
  }
  if (result) {
  } else if (existing && !req.fresh) {
    if (req.number < 0 || ctx.boundnumbers[static_cast<std::size_t>(req.number)] != existing)
      seterror(ctx, asmmsg(AsmMsg::multiplydefined, name), true);
    else
      result = existing;
  } else if (ctx.sections.size() >= kMaxSections) {
    seterror(ctx, asmmsg(AsmMsg::toomanysections), true);
  } else {
    if (existing) {
      existing->state |= kClosed;
      closed = existing;
      ++ctx.newmade;
    }
    result = makesection(ctx, name, req.attrs, 0);
  }
  if (result && req.number >= 0 && req.number != 255) {
    AsmSection*& bound = ctx.boundnumbers[static_cast<std::size_t>(req.number)];
    if (bound && bound != result) seterror(ctx, asmmsg(AsmMsg::sectionassigned), true);
    else bound = result;
  }
  return result;
}

}  // namespace

// section-statement = name ":" "section" section-operands
//
// The first pass makes the sections; each later pass takes the same steps in the same order:
// it closes what the first pass's `new` closed (so that `switch` finds the instance the first
// pass found) and raises the statement's error again, for the listing.
void dosection(AsmContext& ctx, const DirectiveRow&, const std::string& label) {
  leaveoffset(ctx);
  std::size_t ordinal = ctx.sectionstmt++;
  if (ctx.passno > 1) {
    skiprest(ctx);
    if (ordinal >= ctx.sectionsmade.size()) return;
    const AsmContext::SectionStatement& made = ctx.sectionsmade[ordinal];
    if (!made.error.empty()) seterror(ctx, made.error);
    if (made.closed) made.closed->state |= kClosed;
    if (made.section) select(ctx, made.section);
    return;
  }
  bool latched = ctx.lineerror;
  SectionRequest req = sectionoperands(ctx);
  AsmContext::SectionStatement made;
  if (label.empty())
    made.section = numberedsection(ctx, req.number);
  else if (std::isdigit(static_cast<unsigned char>(label[0])))
    seterror(ctx, asmmsg(AsmMsg::badsymbol, label), true);
  else
    made.section = namedsection(ctx, label, req, made.closed);
  if (!latched && ctx.lineerror) made.error = ctx.lineerrortext;
  if (made.section) select(ctx, made.section);
  ctx.sectionsmade.push_back(std::move(made));
}

// switch-statement = "switch" section-name | "bsct"
void doswitch(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  leaveoffset(ctx);
  std::string_view name = ".bsct";
  Token t;
  if (row.arg == 0) {
    t = gettoken(ctx);
    if (t.code != Tok::Ident) {
      seterror(ctx, asmmsg(AsmMsg::syntax));
      return;
    }
    name = t.text;
  }
  AsmSection* s = sectionnamed(ctx, name);
  if (!s) {
    seterror(ctx, asmmsg(AsmMsg::notdefined, name));
    return;
  }
  if (ctx.linenumber != 0) {
    select(ctx, s);
  } else {
    ctx.cur = s;
  }
}

// org-statement = "org" expr
void doorg(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  ctx.layout.valid = false;  // the layout record does not follow origins and alignment
  leaveoffset(ctx);
  AsmValue v = evalexpr(ctx);
  if (!v.absolute()) {
    seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
    return;
  }
  AsmSection* s = ctx.cur;
  std::uint32_t value = static_cast<std::uint32_t>(v.value), offset;
  if (s->attrs & objfile::kAbs) {
    if (s->loc == 0) {
      s->origin = value;
      offset = 0;
    } else {
      offset = value < s->origin ? 0 : value - s->origin;
    }
  } else {
    offset = value;
  }
  if (offset < s->loc) {
    seterror(ctx, asmmsg(AsmText::cannotmovepc));
  } else if (offset > s->loc) {
    advance(ctx, offset - s->loc);
  }
  ctx.lineaddr = s->address();
}

// offset-statement = "offset" expr
void dooffset(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  ctx.layout.valid = false;
  AsmSection* from = ctx.cur == &ctx.offsetsec ? ctx.offsetfrom : ctx.cur;
  leaveoffset(ctx);
  AsmValue v = evalexpr(ctx);
  if (!v.absolute()) {
    seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
    return;
  }
  ctx.offsetsec.origin = static_cast<std::uint32_t>(v.value);
  ctx.offsetsec.loc = 0;
  ctx.offsetfrom = from;
  ctx.cur = &ctx.offsetsec;
  ctx.lineaddr = ctx.cur->address();
}

// even-statement = "even" ; align-statement = "align" expr ["," expr]
void doeven(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  ctx.layout.valid = false;  // the layout record does not follow origins and alignment
  std::int32_t n = 2, fill = ctx.opt.fill;
  if (row.arg == 1) {
    AsmValue v = evalexpr(ctx);
    if (!v.absolute() || v.value < 1) {
      seterror(ctx, asmmsg(AsmText::illegalalignment));
      return;
    }
    n = v.value;
    if (peektoken(ctx).code == Tok::Comma) {
      gettoken(ctx);
      AsmValue f = evalexpr(ctx);
      if (!f.absolute() || !fitssigned(f)) {
        seterror(ctx, asmmsg(AsmText::illegalfillvalue));
        return;
      }
      fill = f.value;
    }
  }
  AsmSection* s = ctx.cur;
  std::uint32_t rem = s->address() % static_cast<std::uint32_t>(n);
  if (rem == 0) return;
  std::uint32_t count = static_cast<std::uint32_t>(n) - rem;
  int saved = ctx.opt.fill;
  ctx.opt.fill = fill & 0xFF;
  advance(ctx, count);
  ctx.opt.fill = saved;
}

// save-statement = "save" ; restore-statement = "restore"
void dosave(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  leaveoffset(ctx);
  if (row.arg == 0) {
    ctx.savestack.push_back(ctx.cur);
    return;
  }
  if (ctx.savestack.empty()) {
    seterror(ctx, asmmsg(AsmText::missingsave));
    return;
  }
  AsmSection* s = ctx.savestack.back();
  ctx.savestack.pop_back();
  select(ctx, s);
}

}  // namespace ca05
