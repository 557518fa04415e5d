// Instruction encoder with branch and jump optimisation.
//
// `encodeinsn` reads the operand, chooses the addressing mode (immediate, direct or extended,
// indexed with no, 8-bit or 16-bit offset, bit, relative), finds the opcode row for it and
// emits opcode and operand with their relocation entries, setting the line's cycle count.
// Unless -b is given, a branch that cannot reach its target becomes a jmp (bra), a jsr (bsr),
// a branch to a jmp already emitted for the same target (a stub: same symbol, section and
// value), or the inverted branch over a jmp; a jmp or jsr to a near label of the same section
// becomes bra or bsr. Sizes chosen in one pass move labels, and the passes repeat until they
// settle; after `kGrowOnlyPass` passes an instruction may only keep or grow its size, so the
// assembly converges even for sources whose forms would otherwise alternate. The first pass
// records each instruction's form and target for layout.cpp, which replays these rules to
// predict where the passes settle.
#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

constexpr int kGrowOnlyPass = 20;
constexpr std::uint8_t kJmpExt = 0xCC, kJsrExt = 0xCD, kBra = 0x20, kBsr = 0xAD, kBrn = 0x21;

bool inrange(std::int64_t d) { return d >= -128 && d <= 127; }

const OpcodeRow* rowfor(int first, std::uint8_t mode) {
  std::uint8_t mn = kOpcodes[first].mnemonic;
  for (int r = first; r < kOpcodeCount && kOpcodes[r].mnemonic == mn; ++r)
    if (kOpcodes[r].mode == mode) return &kOpcodes[r];
  return nullptr;
}

bool isindexreg(const Token& t) { return t.code == Tok::Ident && (t.text == "x" || t.text == "X"); }

struct Site {
  AsmContext& ctx;
  std::uint32_t start;
  std::size_t index;
  std::uint8_t prev;
  bool growonly;
  std::uint32_t address;
  bool recording;
  LayoutItem record;  // what the first pass records of this instruction
  AsmSection* section;
  explicit Site(AsmContext& c)
      : ctx(c), start(c.cur->loc), index(static_cast<std::size_t>(c.insnsite++)),
        prev(index < c.sitesizes.size() ? c.sitesizes[index] : 0), growonly(c.passno > kGrowOnlyPass),
        address(c.cur->address()), recording(c.layout.recording), section(c.cur) {
    // An instruction that moved since the pass before asks for another pass, so that the last
    // pass sees every address settled and the estimate below is exact there.
    if (c.passno > 1 && index < c.siteaddrs.size() && c.siteaddrs[index] != address) markchange(c);
    if (recording) {
      layoutcheck(c);
      if (c.cur->attrs & objfile::kAbs) c.layout.valid = false;
      c.layout.insite = true;
    }
  }
  // Records the target `v` of a branch or jump, read with `reads` values that move with the
  // layout: the layout can be predicted when the target is one label (plus a constant) or a
  // constant.
  void recordtarget(LayoutForm form, std::uint8_t opcode, const AsmValue& v, long reads) {
    if (!recording) return;
    LayoutItem& it = record;
    it.form = form;
    it.opcode = opcode;
    it.sym = v.sym;
    it.addend = v.sym ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v.value) - static_cast<std::uint32_t>(v.sym->value)) : v.value;
    if (reads != (v.sym ? 1 : 0) || (v.kind & (kHighSel | kPageSel | kProgSel))) ctx.layout.valid = false;
  }
  ~Site() {
    if (recording) {
      ctx.layout.insite = false;
      record.addend = record.form == LayoutForm::fixed ? 1 : record.addend;
      layoutitem(ctx, record, section);
    }
    auto size = static_cast<std::uint8_t>(std::min<std::uint32_t>(ctx.cur->loc - start, 255));
    if (index < ctx.sitesizes.size()) ctx.sitesizes[index] = size;
    else store(ctx.sitesizes, size);
    if (index < ctx.siteaddrs.size()) ctx.siteaddrs[index] = address;
    else store(ctx.siteaddrs, address);
  }
  // The first pass meets the instructions in order, so a record grows by one at the end.
  template <typename T>
  void store(std::vector<T>& record, T value) const {
    record.resize(index, 0);
    record.push_back(value);
  }
  // True when the short form would shrink an instruction that the grow-only rule keeps long.
  bool keeplong(int shortsize) const { return growonly && prev > shortsize; }
  // The address a label not yet reached in this pass will have: its value from the pass
  // before, moved by as much as this instruction moved since then. The code before it has
  // already shrunk or grown in this pass, the code after it mostly has not; without this
  // correction a change travels through a large source one stretch per pass.
  std::int64_t target(const AsmValue& v) const {
    std::int64_t t = v.value;
    if (v.sym && v.sym->definedpass != ctx.passno && index < ctx.siteaddrs.size() && ctx.passno > 1)
      t += static_cast<std::int64_t>(address) - ctx.siteaddrs[index];
    return t;
  }
};

// A target the relative offset can be computed for: this section, or an absolute address
// inside an absolute section.
bool samesection(AsmContext& ctx, const AsmValue& v) {
  if ((v.kind & (kHighSel | kPageSel | kProgSel)) != 0) return false;
  if (v.section == ctx.cur) return true;
  return v.absolute() && !v.section && (ctx.cur->attrs & objfile::kAbs);
}

// Emits a branch offset; `provisional` when the target's address is still an estimate (this
// pass will be repeated), so that a range error is not worth reporting.
void emitrelative(AsmContext& ctx, const AsmValue& target, std::int64_t d, bool provisional = false) {
  if (!definedvalue(target) || !samesection(ctx, target)) {
    seterror(ctx, asmmsg(AsmMsg::badreloc));
    d = 0;
  } else if (!inrange(d) && !provisional) {
    seterror(ctx, asmmsg(AsmMsg::valuetoolarge));
  }
  emitbyte(ctx, static_cast<std::uint8_t>(d & 0xFF));
}

void emitjmp(AsmContext& ctx, const AsmValue& target) {
  std::uint32_t at = ctx.cur->address();
  emitbyte(ctx, kJmpExt);
  emitoperand(ctx, target, false);
  addstub(ctx, target, at);
}

// branch = target-expr
void branch(AsmContext& ctx, const OpcodeRow& row, Site& site) {
  long reads = ctx.layout.reads;
  AsmValue target = evalexpr(ctx);
  site.recordtarget(LayoutForm::branch, row.opcode, target, ctx.layout.reads - reads);
  std::uint32_t addr = ctx.cur->address();
  bool known = definedvalue(target) && samesection(ctx, target);
  std::int64_t d = site.target(target) - addr - 2;
  bool far = !known || !inrange(d);
  ctx.linecycles = row.cycles;
  if (!ctx.opt.b && row.opcode != kBrn && (far || site.keeplong(2))) {
    if (row.opcode == kBra) {
      emitjmp(ctx, target);
      ctx.linecycles = 3;
      return;
    }
    if (row.opcode == kBsr) {
      emitbyte(ctx, kJsrExt);
      emitoperand(ctx, target, false);
      ctx.linecycles = 6;
      return;
    }
    if (known && !site.keeplong(2)) {
      if (const std::uint32_t* stub = findstub(ctx, target)) {
        std::int64_t s = static_cast<std::int64_t>(*stub) - addr - 2;
        if (inrange(s)) {
          emitbyte(ctx, row.opcode);
          emitbyte(ctx, static_cast<std::uint8_t>(s & 0xFF));
          return;
        }
      }
    }
    emitbyte(ctx, static_cast<std::uint8_t>(row.opcode ^ 1));
    emitbyte(ctx, 3);
    emitjmp(ctx, target);
    ctx.linecycles = row.cycles + 3;
    return;
  }
  emitbyte(ctx, row.opcode);
  std::int64_t exact = static_cast<std::int64_t>(target.value) - addr - 2;
  emitrelative(ctx, target, exact, exact != d);
}

// bit-operand = bit-symbol | external-bit-symbol | expr "," address
// bit-insn = bit-operand ; bit-branch = bit-operand "," target
void bitinsn(AsmContext& ctx, const OpcodeRow& row, Site& site) {
  AsmValue first = evalexpr(ctx), address;
  int bit = 0;
  bool external = false, inbits = false;
  if (first.sym && (first.sym->state & kBitSymbol) && isdefined(first.sym)) {
    address = first;
    address.value = first.value >> 3;
    bit = first.value & 7;
    if (address.absolute()) address.sym = nullptr;
    // A bit section is relocated by its bit address: the entry that adds address x 8 + bit
    // to the instruction's opcode and address byte.
    inbits = !address.absolute() && address.section && address.section->bits();
  } else if (first.sym && !isdefined(first.sym) && (first.sym->flags & objfile::kBitSym)) {
    external = true;
  } else {
    if (!first.absolute()) seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
    else if (first.value < 0 || first.value > 7) seterror(ctx, asmmsg(AsmMsg::valuetoolarge));
    bit = first.value & 7;
    if (gettoken(ctx).code != Tok::Comma) seterror(ctx, asmmsg(AsmMsg::syntax));
    address = evalexpr(ctx);
  }
  if (!external && !fitsunsigned(address)) seterror(ctx, asmmsg(AsmMsg::badmode));
  AsmValue target;
  if (row.mode == kBitRel) {
    if (gettoken(ctx).code != Tok::Comma) seterror(ctx, asmmsg(AsmMsg::syntax));
    long reads = ctx.layout.reads;
    target = evalexpr(ctx);
    site.recordtarget(LayoutForm::bitbranch, row.opcode, target, ctx.layout.reads - reads);
  }
  std::uint32_t addr = ctx.cur->address();
  ctx.linecycles = row.cycles;
  auto head = [&](std::uint8_t opcode) {
    if (external) {
      putreloc(ctx, objfile::kRelocBitInsn, first);
      emitbyte(ctx, opcode);
      emitbyte(ctx, static_cast<std::uint8_t>(first.value));
      markfield(ctx);
    } else if (inbits) {
      putreloc(ctx, objfile::kRelocBitInsn, address);
      emitbyte(ctx, static_cast<std::uint8_t>(opcode + 2 * bit));
      emitbyte(ctx, static_cast<std::uint8_t>(address.value));
      markfield(ctx);
    } else {
      emitbyte(ctx, static_cast<std::uint8_t>(opcode + 2 * bit));
      emitoperand(ctx, address, true);
    }
  };
  if (row.mode == kBit) {
    head(row.opcode);
    return;
  }
  bool known = definedvalue(target) && samesection(ctx, target);
  std::int64_t d = site.target(target) - addr - 3;
  bool far = !known || !inrange(d);
  if (!ctx.opt.b && ctx.passno > 1 && (far || site.keeplong(3))) {
    if (known && !site.keeplong(3)) {
      if (const std::uint32_t* stub = findstub(ctx, target)) {
        std::int64_t s = static_cast<std::int64_t>(*stub) - addr - 3;
        if (inrange(s)) {
          head(row.opcode);
          emitbyte(ctx, static_cast<std::uint8_t>(s & 0xFF));
          return;
        }
      }
    }
    head(static_cast<std::uint8_t>(row.opcode ^ 1));
    emitbyte(ctx, 3);
    emitjmp(ctx, target);
    ctx.linecycles = row.cycles + 3;
    return;
  }
  head(row.opcode);
  std::int64_t exact = static_cast<std::int64_t>(target.value) - addr - 3;
  if (ctx.passno > 1) emitrelative(ctx, target, exact, exact != d);
  else emitbyte(ctx, 0);
}

}  // namespace

// operand = "#" expr | "x" | "," "x" | expr "," "x" | expr
void encodeinsn(AsmContext& ctx, int firstrow) {
  const OpcodeRow& first = kOpcodes[firstrow];
  Site site(ctx);
  if (first.mode == kInh) {
    emitbyte(ctx, first.opcode);
    ctx.linecycles = first.cycles;
    return;
  }
  if (first.mode == kRel) return branch(ctx, first, site);
  if (first.mode == kBit || first.mode == kBitRel) return bitinsn(ctx, first, site);

  AsmValue v;
  std::uint8_t mode;
  long reads = ctx.layout.reads;
  Token t = gettoken(ctx);
  if (t.code == Tok::Hash) {
    v = evalexpr(ctx);
    mode = kImm;
    if (!fitssigned(v)) seterror(ctx, asmmsg(AsmMsg::valuetoolarge));
  } else if (isindexreg(t) && peekcode(ctx) == Tok::End) {
    mode = kIx;
  } else if (t.code == Tok::Comma) {
    Token reg = gettoken(ctx);
    if (!isindexreg(reg)) seterror(ctx, asmmsg(AsmMsg::badindex));
    mode = kIx;
  } else {
    ungettoken(ctx, t);
    v = evalexpr(ctx);
    if (peekcode(ctx) == Tok::Comma) {
      gettoken(ctx);
      Token reg = gettoken(ctx);
      if (!isindexreg(reg)) seterror(ctx, asmmsg(AsmMsg::badindex));
      if (v.absolute() && v.value == 0 && !site.keeplong(1)) mode = kIx;
      else if (fitsunsigned(v) && !site.keeplong(2)) mode = kIx1;
      else mode = kIx2;
    } else {
      mode = fitsunsigned(v) && !(site.keeplong(2) && rowfor(firstrow, kExt)) ? kDir : kExt;
    }
  }
  const OpcodeRow* row = rowfor(firstrow, mode);
  if (!row && mode == kDir) row = rowfor(firstrow, mode = kExt);
  if (!row) {
    seterror(ctx, asmmsg(AsmMsg::badmode));
    return;
  }
  std::uint32_t addr = ctx.cur->address();
  bool jump = row->opcode == kJmpExt || row->opcode == kJsrExt;
  if (jump) site.recordtarget(LayoutForm::jump, row->opcode, v, ctx.layout.reads - reads);
  else if (ctx.layout.reads != reads && v.absolute() && mode != kImm) ctx.layout.valid = false;  // a size chosen by a moving value
  if (jump && !ctx.opt.b && ctx.passno > 1 && definedvalue(v) && v.section == ctx.cur && samesection(ctx, v) &&
      !site.keeplong(2)) {
    std::int64_t d = site.target(v) - addr - 2;
    if (inrange(d)) {
      emitbyte(ctx, row->opcode == kJmpExt ? kBra : kBsr);
      emitbyte(ctx, static_cast<std::uint8_t>((static_cast<std::int64_t>(v.value) - addr - 2) & 0xFF));
      ctx.linecycles = row->opcode == kJmpExt ? 3 : 6;
      return;
    }
  }
  ctx.linecycles = row->cycles;
  emitbyte(ctx, row->opcode);
  if (mode == kImm || mode == kDir || mode == kIx1) emitoperand(ctx, v, true);
  else if (mode == kExt || mode == kIx2) emitoperand(ctx, v, false);
  if (row->opcode == kJmpExt && v.section == ctx.cur && definedvalue(v)) addstub(ctx, v, addr);
}

}  // namespace ca05
