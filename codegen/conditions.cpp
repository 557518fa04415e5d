// Branch kinds and the signed order comparison (see conditions.h).
#include "codegen/conditions.h"

#include "codegen/emitcodes.h"
#include "codegen/evaluate.h"
#include "codegen/operand.h"
#include "codegen/select.h"

namespace cg05 {

namespace {

// The row of a long code, or none.
const BranchKind* longkind(std::uint8_t code) {
  for (const BranchKind& k : kBranchKinds)
    if (k.longcode == code) return &k;
  return nullptr;
}

std::string num(std::uint32_t v) { return std::to_string(v & 0xFF); }

bool bytesize(std::uint8_t c) { return c == kChar || c == kUChar || c == kBits8; }

// The branch after a comparison that left its answer in the carry alone.
std::uint8_t carrykind(CgContext& ctx, std::uint8_t kind) {
  const BranchKind* k = longkind(kind);
  if (!k || !k->carry) panic(ctx, "SECOPS");
  return k->carry;
}

}  // namespace

const BranchKind* branchkind(std::uint8_t code) {
  for (const BranchKind& k : kBranchKinds)
    if (k.shortcode == code || k.longcode == code) return &k;
  return nullptr;
}

std::uint8_t opposite(std::uint8_t code) {
  const BranchKind* k = longkind(code);
  return k ? k->opposite : code;
}
std::uint8_t swappedkind(std::uint8_t code) {
  const BranchKind* k = longkind(code);
  return k ? k->swapped : code;
}
std::uint8_t unsignedkind(std::uint8_t code) {
  const BranchKind* k = longkind(code);
  return k ? k->unsignedkind : code;
}

std::string longbranch(const CgContext& ctx, std::uint8_t code) {
  const BranchKind* k = longkind(code);
  if (!ctx.opt.no) return k->longname;
  if (code == kAlways) return "jmp";
  return branchkind(opposite(code))->shortname + emitcode::code(emitcode::kJumpOver);
}

std::uint8_t signedcompare(CgContext& ctx, RowNode& cmp, std::uint8_t kind, unsigned regs) {
  if (kind != kLess && kind != kLessEqual && kind != kGreater && kind != kGreaterEqual) return 0;
  OperandDesc& l = cmp.left;
  OperandDesc& r = cmp.right;
  bool rightconst = r.isconstant();
  // Frame slots are memory like any other, and so is an element reached through X (t[k]): the
  // flipped bytes are loaded from it as from any place.
  auto inmemory = [](const OperandDesc& d) {
    return (d.loc == kLocMemory || d.loc == kLocFrame || d.loc == kLocX || d.loc == kLocOffsX) && d.level == 1;
  };
  if (!rightconst && !inmemory(r)) return 0;
  bool leftmemory = inmemory(l);
  if (!leftmemory && !l.ina() && l.loc != kLocXA) return 0;
  // An int in registers goes to a frame temporary first: the sign of a subtraction is wrong
  // when it overflows, so only the flipped high bytes' carry gives a signed order (a test of
  // the sign against 0 needs none of this).
  bool signtest = rightconst && r.offset == 0 && (kind == kLess || kind == kGreaterEqual);
  if (!leftmemory && l.level == 0 && l.sizeclass() == kInt && (rightconst || r.sizeclass() <= kUInt) && !signtest) {
    OperandDesc temp;
    temp.classword = l.classword;
    temp.loc = kLocFrame;
    temp.level = 1;
    temp.offset = framealloc(ctx, 2);
    RowNode save{temp, l, kInt};
    if (!expandtmpl(ctx, save, l.loc == kLocXA ? "Ca VL;Cx HL" : "Ca VL;YM;Ca HL", regs)) return 0;
    regs |= kRegA | kRegX;
    l = temp;
    leftmemory = true;
  }
  auto flipped = static_cast<std::uint32_t>(r.offset);
  std::string text;
  if (l.sizeclass() == kChar && (rightconst || r.sizeclass() <= kUChar)) {
    // cmp of the flipped bytes: C and Z give every unsigned kind.
    if (leftmemory) {
      if (!(regs & kRegA)) return 0;
      text = "Ma BL;";
    }
    text += "N4#128I;";
    text += rightconst ? "X#" + num(flipped ^ 0x80) + "I" : "Pa;Ma BR;N4#128I;CaYY;Ga;XYY";
    if (!expandtmpl(ctx, cmp, text, regs)) return 0;
    return unsignedkind(kind);
  }
  if (l.sizeclass() != kInt || (!rightconst && r.sizeclass() > kUInt) || !leftmemory || !(regs & kRegA)) return 0;
  // Only the carry of a subtraction is valid: < and >= subtract the right from the left,
  // <= and > the left from the right and take the swapped kind. The subtrahend's flipped
  // high byte waits in the register cell.
  bool swap = kind == kLessEqual || kind == kGreater;
  if (rightconst) {
    std::string low = "#" + num(flipped) + "I", high = "#" + num((flipped >> 8) ^ 0x80) + "I";
    text = swap ? "Ma HL;N4#128I;CaYY;Ma " + low + ";F2VL;Ma " + high + "; sbcYY"
                : "Ma " + high + ";CaYY;Ma VL;F2" + low + ";Ma HL;N4#128I; sbcYY";
  } else {
    text = swap ? "Ma HL;N4#128I;CaYY;Ma VR;F2VL;Ma HR;N4#128I; sbcYY" : "Ma HR;N4#128I;CaYY;Ma VL;F2VR;Ma HL;N4#128I; sbcYY";
  }
  if (!expandtmpl(ctx, cmp, text, regs)) return 0;
  return unsignedkind(swap ? swappedkind(kind) : kind);
}

std::uint8_t gencompare(CgContext& ctx, RowNode& cmp, std::uint8_t kind, unsigned regs) {
  if (cmp.left.isconstant() && cmp.right.isconstant()) {
    std::int64_t l = cmp.left.offset, r = cmp.right.offset;
    bool holds = false;
    switch (kind) {
      case kLess: holds = l < r; break;
      case kLessEqual: holds = l <= r; break;
      case kGreater: holds = l > r; break;
      case kGreaterEqual: holds = l >= r; break;
      case kEqual: holds = l == r; break;
      case kNotEqual: holds = l != r; break;
      default: break;
    }
    return holds ? kAlways : kNever;
  }
  if (cmp.left.isconstant() || (cmp.left.isimmediate() && !cmp.right.isimmediate())) {
    std::swap(cmp.left, cmp.right);
    kind = swappedkind(kind);
  }
  // Two addresses (&x == &y), or an address and a number: no row compares two immediate
  // operands, so the left one is brought into registers.
  if (cmp.left.isimmediate() && cmp.right.isimmediate() && !loadregister(ctx, cmp.left, kAccA | kAccX, regs)) return 0;
  // A byte just widened, compared with a constant its byte holds: the byte alone. (Not a signed
  // byte ordered unsigned: its negative values are the top of the wide range.)
  bool orderedunsigned = cmp.left.sizeclass() == kUInt || cmp.left.sizeclass() == kULong;
  bool order = kind != kEqual && kind != kNotEqual;
  if ((cmp.left.flags & (kDescZeroExtended | kDescSignExtended)) && cmp.left.level == 0 &&
      !((cmp.left.flags & kDescSignExtended) && orderedunsigned && order) &&
      (cmp.left.loc == kLocA || cmp.left.loc == kLocXA) && cmp.right.isconstant()) {
    std::uint8_t byte = cmp.left.flags & kDescZeroExtended ? kUChar : kChar;
    if (fitsclass(cmp.right.offset, byte)) {
      cmp.left = registerdesc(byte, kLocA);
      cmp.right.classword = byte;
    }
  }
  // Operands of two sizes (a jump's relation as the parser writes it): the narrower widened.
  if (cmp.right.isconstant() && fitsclass(cmp.right.offset, cmp.left.sizeclass())) {
    if (!isbitfield(cmp.left.sizeclass()) && cmp.left.sizeclass() != kBit)
      cmp.right.classword = static_cast<std::uint16_t>((cmp.right.classword & ~0x0F) | cmp.left.sizeclass());
  } else if (needswiden(cmp.left.sizeclass(), cmp.right.sizeclass())) {
    std::optional<OperandDesc> wide = convertvalue(ctx, cmp.left, cmp.right.sizeclass(), regs);
    if (!wide) return 0;
    cmp.left = *wide;
  } else if (needswiden(cmp.right.sizeclass(), cmp.left.sizeclass())) {
    std::optional<OperandDesc> wide = convertvalue(ctx, cmp.right, cmp.left.sizeclass(), regs);
    if (!wide) return 0;
    cmp.right = *wide;
  }
  // A byte or an int reached through a 16-bit pointer at c_h:X is read by its access routine
  // first: the compare rows index it with X alone, which reaches page zero only. A value
  // waiting in registers goes to a frame temporary first, as the routine takes A and X.
  auto throughpointer = [](const OperandDesc& d) {
    std::uint8_t c = d.sizeclass();
    return d.loc == kLocHX && d.level > 0 && (c == kChar || c == kUChar || c == kInt || c == kUInt);
  };
  if (throughpointer(cmp.right) && !throughpointer(cmp.left)) {
    std::swap(cmp.left, cmp.right);
    kind = swappedkind(kind);
  }
  if (throughpointer(cmp.left)) {
    OperandDesc& r = cmp.right;
    if (r.level == 0 && (r.loc == kLocA || r.loc == kLocXA)) {
      bool byte = bytesize(r.sizeclass());
      OperandDesc temp;
      temp.classword = r.classword;
      temp.loc = kLocFrame;
      temp.level = 1;
      temp.offset = framealloc(ctx, byte ? 1 : 2);
      RowNode save{temp, r, r.sizeclass()};
      if (!expandtmpl(ctx, save, byte ? "Ca BL" : r.loc == kLocXA ? "Ca VL;Cx HL" : "Ca VL;YM;Ca HL", regs)) return 0;
      regs |= kRegA | kRegX;
      r = temp;
    }
    if (!loadregister(ctx, cmp.left, kAccA, regs)) return 0;
  }
  // A byte waiting in X beside a value in A: no instruction compares the two registers (the
  // compare row wrote "cmp x"), so the byte goes to a frame temporary first.
  for (OperandDesc* x : {&cmp.left, &cmp.right}) {
    OperandDesc& other = x == &cmp.left ? cmp.right : cmp.left;
    if (x->level == 0 && x->loc == kLocX && bytesize(x->sizeclass()) && other.level == 0 && other.ina()) {
      OperandDesc temp;
      temp.classword = x->classword;
      temp.loc = kLocFrame;
      temp.level = 1;
      temp.offset = framealloc(ctx, 1);
      RowNode save{temp, *x, x->sizeclass()};
      if (!expandtmpl(ctx, save, "Cx BL", regs)) return 0;
      *x = temp;
      break;
    }
  }
  // A value in registers compares on the left.
  if (cmp.left.level > 0 && !cmp.left.inx() && cmp.right.level == 0 && (cmp.right.loc == kLocLongReg || cmp.right.loc == kLocA || cmp.right.loc == kLocXA)) {
    std::swap(cmp.left, cmp.right);
    kind = swappedkind(kind);
  }
  std::uint8_t c = cmp.left.sizeclass();
  bool unsignedclass = c == kUChar || c == kUInt || c == kULong || c == kBits8;
  if (unsignedclass && cmp.right.isconstant() && cmp.right.offset == 0) {
    if (kind == kLess) return kNever;
    if (kind == kLessEqual) kind = kEqual;
    else if (kind == kGreater) kind = kNotEqual;
    else if (kind == kGreaterEqual) return kAlways;
  }
  if (unsignedclass) kind = unsignedkind(kind);
  if (std::uint8_t signedkind = signedcompare(ctx, cmp, kind, regs)) return signedkind;
  RowQuery q;
  q.op = kOpCompare;
  q.left = &cmp.left;
  q.right = &cmp.right;
  q.evaluated = true;
  q.regs = regs;
  q.ccneed = branchkind(kind)->tests;
  for (int tries = 0; tries < 2; ++tries) {
    q.leftaccess = accessclass(cmp.left, false);
    q.rightaccess = accessclass(cmp.right, false);
    if (const TemplateRow* row = findrow(ctx, q)) {
      if (!applyrow(ctx, kOpCompare, cmp, *row, regs)) return 0;
      return cmp.carrytest ? carrykind(ctx, kind) : kind;
    }
    // A byte in memory that no row compares in place is loaded into A first; a wider value
    // into X:A, A with the register cell or the long register.
    if (bytesize(c) && cmp.left.level > 0 && (regs & kRegA) && !cmp.left.inx()) {
      RowNode load{cmp.left, cmp.right, c};
      if (!expandtmpl(ctx, load, "Ma BL", regs)) return 0;
      cmp.left = registerdesc(c, kLocA);
      regs &= ~kRegA;
      continue;
    }
    if (cmp.left.level > 0 && loadregister(ctx, cmp.left, kAccA | kAccX, regs)) continue;
    break;
  }
  return 0;
}

}  // namespace cg05
