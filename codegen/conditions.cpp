// Branch kinds and the signed order comparison (see conditions.h).
#include "codegen/conditions.h"

namespace cg05 {

namespace {

constexpr std::uint8_t kLess = 141, kLessEqual = 142, kGreater = 136, kGreaterEqual = 135;

struct KindPair {
  std::uint8_t from, to;
};
constexpr KindPair kUnsignedKinds[] = {{kLess, 168}, {kLessEqual, 169}, {kGreater, 170}, {kGreaterEqual, 171}};
constexpr KindPair kSwappedKinds[] = {{kLess, kGreater}, {kLessEqual, kGreaterEqual}, {kGreater, kLess}, {kGreaterEqual, kLessEqual},
                                      {168, 170}, {169, 171}, {170, 168}, {171, 169}};

std::uint8_t mapkind(const KindPair* begin, const KindPair* end, std::uint8_t code) {
  for (const KindPair* p = begin; p != end; ++p)
    if (p->from == code) return p->to;
  return code;
}

std::string num(std::uint32_t v) { return std::to_string(v & 0xFF); }

}  // namespace

const BranchKind* branchkind(std::uint8_t code) {
  for (const BranchKind& k : kBranchKinds)
    if (k.shortcode == code || k.longcode == code) return &k;
  return nullptr;
}

std::uint8_t unsignedkind(std::uint8_t code) { return mapkind(std::begin(kUnsignedKinds), std::end(kUnsignedKinds), code); }
std::uint8_t swappedkind(std::uint8_t code) { return mapkind(std::begin(kSwappedKinds), std::end(kSwappedKinds), code); }

std::uint8_t signedcompare(CgContext& ctx, RowNode& cmp, std::uint8_t kind, unsigned regs) {
  if (kind != kLess && kind != kLessEqual && kind != kGreater && kind != kGreaterEqual) return 0;
  OperandDesc& l = cmp.left;
  OperandDesc& r = cmp.right;
  bool rightconst = r.isconstant();
  if (!rightconst && !(r.loc == kLocMemory && r.level == 1)) return 0;
  bool leftmemory = l.loc == kLocMemory && l.level == 1;
  if (!leftmemory && !l.ina() && l.loc != kLocXA) return 0;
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

}  // namespace cg05
