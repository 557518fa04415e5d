// Symbol table and name table.
//
// Symbols live in one list, newest hash bucket first, with the records of one bucket next to
// each other (the order in which object indexes are given); a map from name to records makes
// lookups fast. Local labels (digits and '$') are found only in the scope they were made in.
// The name table holds directives, instructions and macros, looked up without regard to case;
// a macro named like an instruction hides it but keeps it reachable. `finishsyms` numbers
// sections and symbols for the object file after the first pass.
#include <algorithm>
#include <cctype>
#include <functional>

#include "asm/context.h"
#include "asm/messages.h"
#include "support/namehash.h"
#include "support/options.h"

namespace ca05 {

namespace {

// Each step works modulo 256 and multiplies what came before by 8, so a character four places from
// the end has weight 512, which is 0. Only the last three characters count, and names with the
// same ending share a bucket. For "ab": 97, then 98 + 776 = 874, which leaves 106. `findname`
// repeats this arithmetic inline, so the two must change together.
std::uint8_t hashname(std::string_view name) {
  std::uint8_t h = 0;
  for (char c : name) h = static_cast<std::uint8_t>(static_cast<unsigned char>(c) + 8 * h);
  return h;
}

// Only the leading digit is tested; a '$' is not required.
bool islocalname(std::string_view name) { return !name.empty() && isdigitc(name[0]); }

// Does not look for an existing record, so the caller must have searched first or know that the
// name is new. Names that are not local are kept under scope 0, which is where `findsym` looks for
// them.
AsmSymbol* newsymbol(AsmContext& ctx, std::string_view name) {
  bool local = islocalname(name);
  AsmSymbol* sym = ctx.symbols.add(name, hashname(name), local ? ctx.scope : 0);
  if (local) sym->state |= kLocalLabel;
  return sym;
}

std::string lowered(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = lowerc(c);
  return out;
}

// The flags that record how a symbol is used, and those that say what kind of address it holds.
constexpr std::uint8_t kUseFlags = objfile::kReferenced | objfile::kIndexed;
// kDefined and kAbsolute are left out on purpose: code that copies these flags from another symbol
// has to decide those two itself.
constexpr std::uint8_t kKindFlags = objfile::kZeroPage | objfile::kBitSym | objfile::kLongSym | objfile::kCodeSym;

}  // namespace

bool isdefined(const AsmSymbol* sym) { return (sym->flags & objfile::kDefined) != 0; }

AsmSymbol* findsym(AsmContext& ctx, std::string_view name) {
  return ctx.symbols.find(name, islocalname(name) ? ctx.scope : 0);
}

// Symbols without a file, such as the registers, share one static empty string, so the returned
// reference stays valid.
const std::string& AsmSymbol::filename() const {
  static const std::string none;
  return file ? *file : none;
}

AsmSymbol* SymbolTable::find(std::string_view name, int scope) const {
  // With no entries the slot vector may be empty, and the mask below would then wrap round to all
  // ones.
  if (count_ == 0) return nullptr;
  // The scope is mixed into the hash so that the same local name in many scopes spreads over the
  // table; scope 0 adds nothing. `index` must compute the same value or the probe starts in the
  // wrong place.
  std::uint64_t hash = support::namehash(name) + static_cast<std::uint64_t>(scope) * 0x9E3779B97F4A7C15u;
  std::size_t mask = slots_.size() - 1;
  // Linear probing. It ends at a free slot, and there always is one because `index` keeps the
  // table at most half full.
  for (std::size_t i = hash & mask; slots_[i].sym; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.hash == hash && s.sym->scope == scope && samename(s.sym->name, name)) return s.sym;
  }
  return nullptr;
}

void SymbolTable::index(AsmSymbol* sym) {
  // Doubles before the table gets more than half full: 1024 slots take 512 symbols, and the 513th
  // (513 * 2 = 1026) moves all to 2048. The size stays a power of two, as the mask requires.
  // Re-entering the old symbols recurses, but they fill at most a quarter of the new table, so it
  // cannot grow again inside the loop.
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.sym) index(s.sym);
  }
  std::uint64_t hash = support::namehash(sym->name) + static_cast<std::uint64_t>(sym->scope) * 0x9E3779B97F4A7C15u;
  std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].sym) i = (i + 1) & mask;
  slots_[i] = {hash, sym};
  ++count_;
}

// Makes a record without checking for a duplicate. Records live in fixed blocks, so a symbol
// pointer stays valid while the table grows; dropped records are reused before a new block is
// opened.
AsmSymbol* SymbolTable::add(std::string_view name, std::uint8_t bucket, int scope) {
  AsmSymbol* sym;
  if (!spare_.empty()) {
    sym = spare_.back();
    spare_.pop_back();
    *sym = AsmSymbol{};
  } else {
    if (used_ == kBlock) {
      store_.push_back(std::make_unique<AsmSymbol[]>(kBlock));
      used_ = 0;
    }
    sym = &store_.back()[used_++];
  }
  sym->name.assign(name);
  sym->bucket = bucket;
  sym->scope = scope;
  std::vector<AsmSymbol*>& records = buckets_[bucket];
  // A bucket is listed once, when its first record arrives. This relies on `drop` taking emptied
  // buckets out of the order.
  if (records.empty()) order_.push_back(bucket);
  records.push_back(sym);
  index(sym);
  return sym;
}

// Dropped records are blanked and kept for reuse, so a pointer still held to one will later show
// some other symbol. Survivors keep their relative order. The index is emptied first because its
// slots point at records about to be blanked, and probing chains cannot simply lose entries.
void SymbolTable::drop(const std::function<bool(const AsmSymbol&)>& drop) {
  slots_.clear();
  count_ = 0;
  for (std::vector<AsmSymbol*>& records : buckets_) {
    std::erase_if(records, [&](AsmSymbol* sym) {
      if (!drop(*sym)) return false;
      *sym = AsmSymbol{};
      spare_.push_back(sym);
      return true;
    });
  }
  std::erase_if(order_, [&](std::uint8_t bucket) { return buckets_[bucket].empty(); });
  rebuildindex();
}

// Swapping with an empty vector gives the memory back, which clearing would not. The symbols
// remain and can still be walked, but `find` returns null for every name until `rebuildindex`
// runs.
void SymbolTable::releaseindex() {
  std::vector<Slot>().swap(slots_);
  count_ = 0;
}

// Expects an empty index; symbols already entered would be entered a second time.
void SymbolTable::rebuildindex() {
  for (std::uint8_t bucket : order_)
    for (AsmSymbol* sym : buckets_[bucket]) index(sym);
}

// Finds or creates, and never returns null. A name that is too long is reported and then cut, so
// two such names with the same beginning become one symbol. A new symbol gets the file that first
// mentions it, which a later definition replaces.
AsmSymbol* lookupsym(AsmContext& ctx, std::string_view name) {
  if (name.size() > objfile::kMaxName) {
    seterror(ctx, asmmsg(AsmMsg::badsymbol, name), true);
    name = name.substr(0, objfile::kMaxName);
  }
  AsmSymbol* sym = findsym(ctx, name);
  if (!sym) {
    sym = newsymbol(ctx, name);
    if (ctx.linefile) sym->file = ctx.linefile->kept;
  }
  // Every line that names the symbol is in its cross-reference: where it is defined, made
  // public or tested, as well as where its value is used.
  addref(ctx, sym);
  return sym;
}

// Entries of one name are stacked in order of arrival. `findname` reads them from the back, so the
// latest wins.
void addname(AsmContext& ctx, std::string_view name, NameEntry entry) {
  std::string key = lowered(name);
  auto& bucket = ctx.names[hashname(key)];
  for (auto& slot : bucket) {
    if (slot.name == key) {
      slot.entries.push_back(std::move(entry));
      return;
    }
  }
  bucket.push_back({key, {std::move(entry)}});
}

// Lowers and hashes the name in one pass, without allocating. With `skipmacro` set, the search
// goes behind any macros to the directive or instruction they hide. The result points into the
// entry vector, so adding or removing names can invalidate it.
const NameEntry* findname(AsmContext& ctx, std::string_view name, bool skipmacro) {
  char buffer[256];
  if (name.size() > sizeof buffer) return nullptr;  // no directive, instruction or macro is that long
  std::uint8_t h = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    buffer[i] = lowerc(name[i]);
    h = static_cast<std::uint8_t>(static_cast<unsigned char>(buffer[i]) + 8 * h);
  }
  std::string_view key(buffer, name.size());
  for (const auto& slot : ctx.names[h]) {
    if (!samename(slot.name, key)) continue;
    for (auto e = slot.entries.rbegin(); e != slot.entries.rend(); ++e)
      if (!skipmacro || e->kind != NameKind::macro) return &*e;
    return nullptr;
  }
  return nullptr;
}

// A name that also has a directive or instruction keeps its slot, and that entry becomes visible
// again; slots left with nothing are removed.
void removemacros(AsmContext& ctx) {
  for (auto& bucket : ctx.names) {
    for (auto& slot : bucket)
      std::erase_if(slot.entries, [](const NameEntry& e) { return e.kind == NameKind::macro; });
    std::erase_if(bucket, [](const AsmContext::NameSlot& slot) { return slot.entries.empty(); });
  }
}

// The register names are ordinary absolute symbols marked kRegister, the flag by which
// `definelabel` and `setsymbol` refuse to redefine them.
void initsymbols(AsmContext& ctx) {
  static constexpr struct {
    const char* name;
    int value;
  } kRegisters[] = {{"a", 1}, {"A", 1}, {"x", 2}, {"X", 2}};
  for (const auto& r : kRegisters) {
    AsmSymbol* sym = newsymbol(ctx, r.name);
    sym->state = kPredefined | kRegister;
    sym->flags = objfile::kDefined | objfile::kAbsolute;
    sym->value = r.value;
    sym->line = 0;
  }
}

// The first pass has no earlier values to differ from, and the listing pass must not ask for
// another. Once there are errors, only pass 2 can still record a change; in pass 3 with one error
// the call does nothing.
void markchange(AsmContext& ctx) {
  if (ctx.passno > 1 && !ctx.listingpass && (ctx.errors + ctx.passerrors == 0 || ctx.passno == 2)) ctx.changed = true;
}

// Object flags that a label takes from the section it is defined in.
static std::uint8_t sectionflags(const AsmSection* s) {
  std::uint8_t f = 0;
  if (s->attrs & objfile::kCode) f |= objfile::kCodeSym;
  if (s->attrs & objfile::kLong) f |= objfile::kLongSym;
  if (s->attrs & objfile::kBit) f |= objfile::kBitSym;
  if (s->attrs & objfile::kZpage) f |= objfile::kZeroPage;
  if (s->attrs & objfile::kAbs) f |= objfile::kAbsolute;
  return f;
}

// Line -1 is a lasting mark: `definedtwice` then rejects every further definition, in later passes
// too, since a rejected definition does not overwrite the line.
static void multiply(AsmContext& ctx, AsmSymbol* sym) {
  sym->line = -1;
  seterror(ctx, asmmsg(AsmMsg::multiplydefined, sym->name), true);
}

// Meeting the same definition again in a later pass is normal, so only one made in the current
// pass counts as a duplicate. Predefined symbols carry no such allowance and can never be defined
// by the source.
static bool definedtwice(const AsmContext& ctx, const AsmSymbol* sym) {
  return sym->line == -1 || (isdefined(sym) && (sym->definedpass == ctx.passno || (sym->state & kPredefined)));
}

void definelabel(AsmContext& ctx, const std::string& name) {
  AsmSymbol* sym = lookupsym(ctx, name);
  if (sym->state & kRegister) {
    seterror(ctx, asmmsg(AsmMsg::badsymbol, name), true);
    return;
  }
  ctx.lineshowaddr = true;
  if ((sym->state & kLiteral) || definedtwice(ctx, sym)) {
    multiply(ctx, sym);
    return;
  }
  AsmSection* s = ctx.cur;
  // A label in the offset section is a plain number, so it is given no section.
  bool pseudo = s == &ctx.offsetsec;
  std::int32_t value = static_cast<std::int32_t>(s->address());
  AsmSection* section = pseudo ? nullptr : s;
  // The comparison has to come before the new value and section are stored.
  if (isdefined(sym) && ctx.passno > 1 && (sym->value != value || sym->section != section)) markchange(ctx);
  if (ctx.layout.recording) layoutlabel(ctx, sym);
  sym->value = value;
  sym->section = section;
  // Use flags survive because a reference or a public declaration may come before the definition;
  // the rest is set afresh from the section.
  sym->flags = static_cast<std::uint8_t>((sym->flags & kUseFlags) | objfile::kDefined | sectionflags(s));
  sym->state &= static_cast<std::uint16_t>(~(kAlias | kSetSym));
  sym->alias = nullptr;
  if (s->state & kAuxiliary) sym->state |= kAuxLabel;
  // A label in a bit section names the bit at its address, for the bit instructions too.
  if (s->bits()) sym->state |= kBitSymbol;
  sym->line = ctx.linenumber;
  if (ctx.linefile) sym->file = ctx.linefile->kept;
  sym->defglobal = ctx.globalline;
  sym->definedpass = ctx.passno;
  ctx.lastlabel = sym;
  // An ordinary label closes the scope of local labels: if it is met in scope 3, a "1$" after it
  // belongs to scope 4 and is a different symbol from a "1$" before it. Local labels, and names
  // like ".5", leave the scope alone.
  if (!(sym->state & kLocalLabel) && !(name.size() > 1 && name[0] == '.' && std::isdigit(static_cast<unsigned char>(name[1]))))
    ++ctx.scope;
}

void setsymbol(AsmContext& ctx, AsmSymbol* sym, const AsmValue& v, bool isset) {
  if (sym->state & kRegister) {
    seterror(ctx, asmmsg(AsmMsg::badsymbol, sym->name), true);
    return;
  }
  if (ctx.layout.recording) layoutcheck(ctx);
  // With `isset` a symbol may change its value any number of times, provided it was first defined
  // that way; otherwise the rule is one definition per pass.
  bool twice = isset ? (isdefined(sym) && !(sym->state & kSetSym)) || sym->line == -1 : definedtwice(ctx, sym);
  if ((sym->state & kLiteral) || twice) {
    multiply(ctx, sym);
    return;
  }
  if (isset && !v.absolute()) {
    seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
    return;
  }
  // The value rests on a symbol not defined yet. The new symbol becomes an alias that holds only
  // the offset, and `finishsyms` adds the target's value if it gets one.
  bool external = v.sym && !isdefined(v.sym) && !v.absolute();
  if (external && v.sym == sym) {
    seterror(ctx, asmmsg(AsmText::recursivesymbol, {sym->name}));
    return;
  }
  AsmSection* section = v.absolute() ? nullptr : v.section;
  // Symbols made with `isset` are left out, because their value may differ from line to line
  // without any address having moved.
  if (isdefined(sym) && ctx.passno > 1 && !isset && (sym->value != v.value || sym->section != section)) markchange(ctx);
  sym->value = v.value;
  sym->section = section;
  std::uint8_t keep = sym->flags & kUseFlags;
  sym->state &= static_cast<std::uint16_t>(~kAlias);
  sym->alias = nullptr;
  if (v.absolute()) {
    sym->flags = static_cast<std::uint8_t>(keep | objfile::kDefined | objfile::kAbsolute);
    if (!isset && ctx.opt.pe) sym->flags |= objfile::kIndexed;
  } else if (external) {
    sym->flags = static_cast<std::uint8_t>(keep | objfile::kDefined | (v.sym->flags & kKindFlags));
    sym->state |= kAlias;
    sym->alias = v.sym;
  } else {
    std::uint8_t from = v.sym ? (v.sym->flags & kKindFlags) : sectionflags(ctx.cur) & kKindFlags;
    sym->flags = static_cast<std::uint8_t>(keep | objfile::kDefined | from);
  }
  if (isset) sym->state |= kSetSym;
  sym->line = ctx.linenumber;
  if (ctx.linefile) sym->file = ctx.linefile->kept;
  sym->defglobal = ctx.globalline;
  sym->definedpass = ctx.passno;
}

// Accepts "name" (value 1) or "name=expression", parsed as if it were a source line, so it
// overwrites the current line. Returns false for bad syntax, a value that is not absolute, or a
// name already defined, which includes repeating a name and using a register's.
bool definepredefined(AsmContext& ctx, const std::string& text) {
  std::string line = text + "\n";
  ctx.line = line;
  setline(ctx, ctx.line);
  Token name = gettoken(ctx);
  if (name.code != Tok::Ident || std::isdigit(static_cast<unsigned char>(name.text[0]))) return false;
  std::string symname(name.text);
  AsmValue v;
  v.value = 1;
  Token t = gettoken(ctx);
  if (t.code == Tok::Eq) {
    ctx.lineerror = false;
    int savedpass = ctx.passno;
    ctx.passno = 2;  // let the expression report its errors
    v = evalexpr(ctx);
    ctx.passno = savedpass;
    if (ctx.lineerror || !atend(ctx)) return false;
  } else if (t.code != Tok::End) {
    return false;
  }
  if (!v.absolute()) return false;
  AsmSymbol* sym = lookupsym(ctx, symname);
  if (isdefined(sym)) return false;
  sym->value = v.value;
  sym->flags = objfile::kDefined | objfile::kAbsolute;
  sym->state |= kPredefined;
  return true;
}

// The order of the steps matters: sections are numbered first because symbol indexes continue from
// theirs, undefined names are reported while their export flags are still untouched, and aliases
// are settled before indexes are given.
void finishsyms(AsmContext& ctx) {
  // Sections: in use when they hold bytes or a symbol that will be written.
  for (AsmSymbol& sym : ctx.symbols) {
    if (!isdefined(&sym) || !sym.section || (sym.state & kAlias)) continue;
    bool written = (sym.flags & kUseFlags) || (ctx.opt.pl && !(sym.state & (kLocalLabel | kRegister | kLiteral | kAuxLabel)));
    if (written) sym.section->state |= kInUse;
  }
  int n = 0;
  for (auto& s : ctx.sections) s->objnumber = (s->state & kInUse) ? ++n : 0;

  for (AsmSymbol& sym : ctx.symbols) {
    if (isdefined(&sym) || (sym.flags & objfile::kIndexed) || (sym.state & (kRegister | kLiteral))) continue;
    // A name that was only tested for being defined, and never referenced, may stay undefined.
    if ((sym.state & kIfdefTested) && !(sym.flags & objfile::kReferenced)) continue;
    ++ctx.errors;
    // The error still counts; only its message is suppressed.
    if (ctx.opt.u) continue;
    writeerror(ctx, strprintf("#error %s %s:%ld\t", support::progname().c_str(), sym.filename().c_str(), static_cast<long>(sym.firstref)) +
                        asmmsg(AsmMsg::notdefined, sym.name) + "\n");
  }
  for (AsmSymbol& sym : ctx.symbols) {
    if (!(sym.state & kAlias) || !sym.alias) continue;
    AsmSymbol* target = sym.alias;
    if (isdefined(target)) {
      // The alias held just its offset: 2 with a target at 0x100 gives 0x102.
      sym.value += target->value;
      sym.section = target->section;
      sym.flags = static_cast<std::uint8_t>((sym.flags & (objfile::kDefined | kUseFlags)) | (target->flags & (kKindFlags | objfile::kAbsolute)));
      sym.state &= static_cast<std::uint16_t>(~kAlias);
      // An alias still unresolved gets no index below, so it is an error only when it was meant to
      // be exported.
      sym.alias = nullptr;
    } else if (sym.flags & objfile::kIndexed) {
      ++ctx.errors;
      writeerror(ctx, strprintf("#error %s %s:%ld\t", support::progname().c_str(), sym.filename().c_str(), static_cast<long>(sym.line)) +
                          asmmsg(AsmMsg::badreloc) + "\n");
    }
  }
  for (AsmSymbol& sym : ctx.symbols) {
    // Drops external declarations that nothing uses. Done before the undefined check above, this
    // would turn them into errors.
    if (!isdefined(&sym) && !(sym.flags & objfile::kReferenced)) sym.flags &= static_cast<std::uint8_t>(~objfile::kIndexed);
    if (ctx.opt.p && !(sym.state & (kPredefined | kSetSym | kRegister | kLocalLabel | kLiteral))) sym.flags |= objfile::kIndexed;
  }
  int index = n;
  // With three sections in use, the first exported symbol gets index 4; 0 means no index.
  for (AsmSymbol& sym : ctx.symbols) sym.index = (sym.flags & objfile::kIndexed) && !(sym.state & kAlias) ? ++index : 0;
}

void dropsymbols(AsmContext& ctx, const std::function<bool(const AsmSymbol&)>& drop) {
  // Cleared because the record it points to may be blanked and reused.
  ctx.lastlabel = nullptr;
  ctx.layout.valid = false;  // the layout record may name a dropped symbol
  ctx.layout.items.clear();
  ctx.layout.section = nullptr;
  ctx.layout.forward.clear();
  ctx.symbols.drop(drop);
}

// Leaves the registers and predefined symbols with their values, but strips their references,
// export flags and indexes.
void resetsyms(AsmContext& ctx) {
  dropsymbols(ctx, [](const AsmSymbol& s) { return !(s.state & (kPredefined | kRegister)); });
  for (AsmSymbol& s : ctx.symbols) {
    s.refs.reset();
    s.flags &= objfile::kDefined | objfile::kAbsolute;
    s.index = 0;
    s.section = nullptr;
  }
  ctx.anyliteral = false;
  removemacros(ctx);
}

}  // namespace ca05
