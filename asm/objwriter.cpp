// The assembler's side of the object file: relocation entries made while code is emitted,
// and the object written after an error-free assembly.
//
// `putreloc` appends one entry to the current section's relocation stream just before the
// caller emits the field (gap from the previous field, entry byte, index, addend bytes);
// `markfield` moves the section's mark behind the field. `writeobject` gathers the numbered
// sections, the indexed symbols (and, with -pl, the other defined ones) and the debug records
// into an `ObjectFile` and writes it through the shared container code.
#include "objfile/objfile.h"

#include "asm/context.h"
#include "asm/messages.h"
#include "asm/outputs.h"

namespace ca05 {

void putreloc(AsmContext& ctx, objfile::RelocType type, const AsmValue& v) {
  AsmSection* s = ctx.cur;
  if (ctx.passno == 1 || (s->attrs & objfile::kBss)) return;
  objfile::appendgap(s->relocs, s->loc - s->mark);
  s->mark = s->loc;
  unsigned index = 0;
  if (!v.sym || isdefined(v.sym)) index = v.section ? static_cast<unsigned>(v.section->objnumber) : 0;
  else index = static_cast<unsigned>(v.sym->index);
  if (index > 0xFFFF) {
    // An entry holds at most a two-byte index.
    seterror(ctx, asmmsg(AsmText::toomanysymbols));
    index = 0;
  }
  objfile::appendentry(s->relocs, type, index, static_cast<std::uint32_t>(v.value));
}

void markfield(AsmContext& ctx) { ctx.cur->mark = ctx.cur->loc; }

static std::uint8_t symbolsection(const AsmSymbol& sym) {
  if (!isdefined(&sym) || (sym.flags & objfile::kAbsolute) || !sym.section) return 0;
  return static_cast<std::uint8_t>(sym.section->objnumber);
}

bool writeobject(AsmContext& ctx) {
  objfile::ObjectFile obj;
  for (auto& s : ctx.sections) {
    if (s->objnumber == 0) continue;
    objfile::Section e;
    e.attributes = s->attrs;
    e.name = s->name.substr(0, objfile::kMaxSectionName);
    if (s->attrs & objfile::kBss) {
      e.size = s->bits() ? bitbytes(s->loc) : s->loc;
    } else {
      // The object is the last use of a section's bytes: they move rather than being copied.
      e.size = static_cast<std::uint32_t>(s->data.size());
      e.data = std::move(s->data);
      e.relocs = std::move(s->relocs);
    }
    e.address = e.address2 = s->origin;
    obj.sections.push_back(std::move(e));
  }
  for (const AsmSymbol& sym : ctx.symbols) {
    if (sym.index == 0) continue;
    std::uint8_t flags = sym.flags;
    if (sym.state & kBitSymbol) flags |= objfile::kBitSym;
    obj.symbols.push_back({static_cast<std::uint32_t>(sym.value), flags, symbolsection(sym), sym.name});
  }
  if (ctx.opt.pl) {
    for (const AsmSymbol& sym : ctx.symbols) {
      if (sym.index != 0 || !isdefined(&sym) || (sym.state & (kLocalLabel | kRegister | kLiteral | kAuxLabel | kAlias)))
        continue;
      std::uint8_t flags = static_cast<std::uint8_t>(sym.flags & ~objfile::kIndexed);
      if (sym.state & kBitSymbol) flags |= objfile::kBitSym;
      obj.symbols.push_back({static_cast<std::uint32_t>(sym.value), flags, symbolsection(sym), sym.name});
    }
  }
  for (std::size_t i = 0; i < ctx.debug.size(); ++i) {
    const DebugRecord& d = ctx.debug[i];
    if (d.type == debuginfo::kFuncStart && i + 1 < ctx.debug.size()) {
      const DebugRecord& n = ctx.debug[i + 1];
      if (n.type == debuginfo::kFuncEnd && n.section == d.section && n.location == d.location) {
        ++i;
        continue;
      }
    }
    std::uint8_t section = d.section && d.section != &ctx.offsetsec ? static_cast<std::uint8_t>(d.section->objnumber) : 0;
    obj.debug.push_back({d.location, d.type, section, d.text});
  }
  if (overwritesinput(ctx, "object", ctx.objname)) return false;
  std::string reason;
  bool ok = objfile::writeobjectfile(ctx.objname, obj, &reason);
  if (!ok) {
    fileerror(ctx, ctx.source, asmmsg(AsmMsg::cantcreate, ctx.objname) + ": " + reason + "\n");
    ++ctx.errors;
  }
  return ok;
}

}  // namespace ca05
