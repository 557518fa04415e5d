// Straight evaluation of expression trees (see evaluate.h).
#include "codegen/evaluate.h"

#include "codegen/expand.h"
#include "codegen/select.h"
#include "codegen/templates.h"

namespace cg05 {

namespace {

constexpr std::uint8_t kAssignOp = 136;
constexpr std::uint16_t kConvert = 102;
constexpr std::uint8_t kAutoLocal = 32, kParameter = 160, kResult = 1, kSwitchValue = 2;

// The registers a value held in registers occupies.
unsigned registersof(const OperandDesc& d) {
  switch (d.loc) {
    case kLocA: case kLocOffsA: return kRegA;
    case kLocX: case kLocHX: case kLocOffsX: return kRegX;
    case kLocXA: return kRegA | kRegX;
    case kLocLongReg: return kRegLong;
    default: return 0;
  }
}

bool isbyte(std::uint8_t c) { return c == kChar || c == kUChar || c == kBits8; }
bool islong(std::uint8_t c) { return c >= kLong && c <= kDouble; }

OperandDesc leafdesc(const GenNode& n) {
  std::uint8_t c = n.type.sizeclass();
  if (isconstleaf(n)) return constantdesc(c, n.value);
  // The function's result and a switch value live in the result registers.
  if ((n.storage == kResult || n.storage == kSwitchValue) && n.level == 0) {
    OperandDesc d = registerdesc(c, isbyte(c) ? kLocA : islong(c) ? kLocLongReg : kLocXA);
    d.classword = n.type.classword;
    return d;
  }
  OperandDesc d;
  d.classword = n.type.classword;
  d.offset = n.value;
  d.level = n.level;
  if (n.storage == kAutoLocal || n.storage == kParameter) {
    d.loc = kLocFrame;
  } else {
    d.name = n.name.text;
  }
  if (n.type.flags & kModZeroPage) d.flags |= kDescZeroPage;
  if (n.type.flags & kModVolatile) d.flags |= kDescVolatile;
  if (n.type.flags & kModEeprom) d.flags |= kDescEeprom;
  return d;
}

// Brings `d` into a register of an access class in `set`; false when none is free.
bool load(CgContext& ctx, OperandDesc& d, unsigned set, unsigned& regs) {
  std::uint8_t c = d.sizeclass();
  OperandDesc target;
  std::string_view text;
  if ((set & kAccA) && islong(c) && (regs & kRegLong) && (regs & kRegA)) {
    target = registerdesc(c, kLocLongReg);
    text = "Ma UVR;Ca UVL;Ma UHR;Ca UHL;Ma SVR;Ca VL;Ma HR;Ca HL";
    regs &= ~kRegLong;
  } else if ((set & kAccA) && (regs & kRegA) && !islong(c)) {
    if (isbyte(c)) {
      target = registerdesc(c, kLocA);
      text = "Ma BR";
    } else if (regs & kRegX) {
      target = registerdesc(c, kLocXA);
      text = "Ma VR;Mx HR";
      regs &= ~kRegX;
    } else {
      target = registerdesc(c, kLocA);
      text = "Ma HR;YC;Ma VR";
    }
    regs &= ~kRegA;
  } else if ((set & kAccX) && (regs & kRegX) && !islong(c)) {
    if (isbyte(c)) {
      target = registerdesc(c, kLocX);
      text = "Mx BR";
    } else {
      target = registerdesc(c, kLocHX);
      text = (regs & kRegA) ? "Ma HR;CaYX;Mx VR" : "Mx HR;CxYX;Mx VR";
    }
    regs &= ~kRegX;
  } else {
    return false;
  }
  RowNode move{target, d, c};
  if (!expandtmpl(ctx, move, text, regs | kRegA | kRegX)) return false;
  target.classword = d.classword;
  d = target;
  return true;
}

// Whether `d` can stay where it is for a constraint; a constant always can (the row prints it).
bool fits(const OperandDesc& d, std::uint8_t constraint, bool multibyte) {
  if (constraint <= 0x0F || (constraint >= 0x20 && constraint <= 0x2F)) return true;
  return accessclass(d, multibyte) & classset(constraint);
}

// Applies operator `op` to operands already evaluated: each is brought where the first
// matching row wants it, and the row applied; the result lies where the left operand was.
std::optional<OperandDesc> applyop(CgContext& ctx, std::uint8_t op, std::uint8_t nodeclass, OperandDesc l, std::optional<OperandDesc> r,
                                   unsigned& regs) {
  bool assign = op == kAssignOp;
  RowQuery q;
  q.op = op;
  q.left = &l;
  q.right = r ? &*r : nullptr;
  q.nodeclass = nodeclass;
  q.regs = regs;
  if (assign) {
    q.leftaccess = accessclass(l, false);
    q.rightaccess = r ? accessclass(*r, false) : 0;
  }
  const TemplateRow* row = findrow(ctx, q);
  if (!row) panic(ctx, "MISSING ENTRY");
  bool multibyte = row->flags & kRowMultiByte;
  if (r && !fits(*r, row->right, multibyte) && !load(ctx, *r, classset(row->right), regs)) {
    // A left value in X:A gives up X: its high byte goes to the register cell.
    if (l.loc != kLocXA) return std::nullopt;
    RowNode split{l, l, l.sizeclass()};
    if (!expandtmpl(ctx, split, kDirect.pairtocell.text, regs)) return std::nullopt;
    l.loc = kLocA;
    regs |= kRegX;
    if (!load(ctx, *r, classset(row->right), regs)) return std::nullopt;
  }
  if (!assign && !fits(l, row->left, multibyte) && !load(ctx, l, classset(row->left) & (kAccA | kAccX), regs)) return std::nullopt;
  RowNode applied{l, r ? *r : constantdesc(0, 0), nodeclass};
  if (!applyrow(ctx, op, applied, *row, regs)) return std::nullopt;
  OperandDesc result = applied.left;
  result.classword = static_cast<std::uint16_t>((result.classword & ~0x0F) | (assign ? l.sizeclass() : nodeclass));
  return result;
}

std::optional<OperandDesc> binary(CgContext& ctx, const GenNode& node, unsigned& regs) {
  std::optional<OperandDesc> l = evaluate(ctx, node.operands[0], regs);
  if (!l) return std::nullopt;
  std::optional<OperandDesc> r;
  if (node.operands.size() > 1) {
    r = evaluate(ctx, node.operands[1], regs);
    if (!r) return std::nullopt;
  }
  return applyop(ctx, static_cast<std::uint8_t>(node.op), node.type.sizeclass(), *l, r, regs);
}

// A conversion: a constant takes the class as it is; a value is assigned to a register of
// the new class through the assignment list (which extends signs and zeros, truncates, and
// calls the conversion routines).
std::optional<OperandDesc> convert(CgContext& ctx, const GenNode& node, unsigned& regs) {
  std::optional<OperandDesc> from = evaluate(ctx, node.operands[0], regs);
  if (!from) return std::nullopt;
  std::uint8_t to = node.type.sizeclass();
  if (from->isconstant()) {
    from->classword = static_cast<std::uint16_t>((from->classword & ~0x0F) | to);
    return from;
  }
  // The source's registers are free for the target: the row reads the source first.
  if (from->level == 0) regs |= registersof(*from);
  OperandDesc target;
  if (islong(to)) {
    if (!(regs & kRegLong)) return std::nullopt;
    target = registerdesc(to, kLocLongReg);
    regs &= ~kRegLong;
  } else if (isbyte(to)) {
    target = registerdesc(to, kLocA);
  } else {
    target = registerdesc(to, (regs & kRegX) && from->loc != kLocXA && from->level > 0 ? kLocXA : kLocA);
  }
  RowQuery q;
  q.op = kAssignOp;
  q.left = &target;
  q.right = &*from;
  q.nodeclass = to;
  q.leftaccess = accessclass(target, false);
  q.rightaccess = accessclass(*from, false);
  q.regs = regs;
  const TemplateRow* row = findrow(ctx, q);
  if (!row) return std::nullopt;
  if (!fits(*from, row->right, row->flags & kRowMultiByte) && !load(ctx, *from, classset(row->right), regs)) return std::nullopt;
  RowNode applied{target, *from, to};
  if (!applyrow(ctx, kAssignOp, applied, *row, regs)) return std::nullopt;
  // The source is used up; the target holds the value.
  regs |= registersof(*from);
  regs &= ~registersof(target);
  return target;
}

// The operator a compound assignment applies.
struct Compound {
  std::uint16_t assign, op;
};
constexpr Compound kCompounds[] = {
    {142, 222}, {139, 216}, {145, 226}, {135, 133}, {140, 153}, {137, 151}, {138, 160}, {134, 193}, {146, 163}, {141, 156},
};

// x op= y: the row of the compound operator applied in place when one fits the variable where
// it is; otherwise x op y evaluated into registers and stored back. Operators whose result
// does not depend on the sign match the variable by its unsigned class, as the rows name it.
std::optional<OperandDesc> compound(CgContext& ctx, const GenNode& node, unsigned& regs) {
  std::optional<OperandDesc> l = evaluate(ctx, node.operands[0], regs);
  std::optional<OperandDesc> r = l ? evaluate(ctx, node.operands[1], regs) : std::nullopt;
  if (!r) return std::nullopt;
  std::uint16_t base = 0;
  for (const Compound& c : kCompounds)
    if (c.assign == node.op) base = c.op;
  bool signless = base != 133 && base != 153 && base != 160;
  OperandDesc place = *l;
  if (signless) place.classword = static_cast<std::uint16_t>((place.classword & ~0x0F) | unsignedclass(place.sizeclass()));
  RowQuery q;
  q.op = static_cast<std::uint8_t>(node.op);
  q.left = &place;
  q.right = &*r;
  q.nodeclass = place.sizeclass();
  q.evaluated = true;
  q.leftaccess = accessclass(place, false);
  q.rightaccess = accessclass(*r, false);
  q.regs = regs;
  if (const TemplateRow* row = findrow(ctx, q); row && fits(place, row->left, row->flags & kRowMultiByte)) {
    // A failed attempt leaves no code behind.
    OperandDesc right = *r;
    unsigned saved = regs;
    std::size_t mark = ctx.codebuf.size();
    int size = ctx.codesize;
    if (fits(right, row->right, row->flags & kRowMultiByte) || load(ctx, right, classset(row->right), regs)) {
      RowNode applied{place, right, q.nodeclass};
      if (applyrow(ctx, q.op, applied, *row, regs)) return *l;
    }
    regs = saved;
    ctx.codebuf.resize(mark);
    ctx.codesize = size;
  }
  std::optional<OperandDesc> value = applyop(ctx, static_cast<std::uint8_t>(base), node.type.sizeclass(), *l, r, regs);
  if (!value) return std::nullopt;
  return applyop(ctx, kAssignOp, node.type.sizeclass(), *l, value, regs);
}

}  // namespace

std::optional<OperandDesc> evaluate(CgContext& ctx, const GenNode& node, unsigned& regs) {
  if (node.op == 0) return leafdesc(node);
  if (node.op == kConvert && node.operands.size() == 1) return convert(ctx, node, regs);
  if (isassignop(node.op) && node.op != kAssignOp && node.operands.size() == 2) return compound(ctx, node, regs);
  if (findoperator(static_cast<std::uint8_t>(node.op)) && !node.operands.empty()) return binary(ctx, node, regs);
  return std::nullopt;
}

bool genstatement(CgContext& ctx, const GenNode& tree) {
  unsigned regs = kRegA | kRegX | kRegLong;
  return evaluate(ctx, tree, regs).has_value();
}

}  // namespace cg05
