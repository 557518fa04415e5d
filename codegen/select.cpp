// Row selection over the template table. `findrow` works out the classes the operands are
// matched as (the left operand of an arithmetic result is matched unsigned, the operator's
// flags promote), walks the operator's list and takes the first row whose left, right and
// result constraints and register needs are met; a selector row either skips rows or is the
// result. When nothing matches with the operands' present access, it tries again with the
// access forgotten, first of the right operand, then of the left.
#include "codegen/select.h"

#include <bit>

#include "codegen/expanders.h"

namespace cg05 {

namespace {

constexpr unsigned kClassSets[16] = {
    0x0004, 0x0020, 0x0004, 0x0004, 0x0080, 0x0010, 0x019E, 0x019A,
    0x010A, 0x0100, 0x010E, 0x4010, 0x0108, 0x0102, 0x2008, 0x0090,
};

constexpr std::uint8_t kUnsigned[16] = {0, 2, 2, 5, 4, 5, 8, 7, 8, 9, 10, 5, 5, 13, 14, 15};
constexpr std::uint8_t kPromoted[16] = {0, 3, 3, 3, 5, 5, 6, 5, 8, 9, 10, 5, 5, 5, 14, 15};

// The values of constraints 0x20 to 0x2F.
constexpr std::int32_t kTableValues[16] = {32, 64, 128, 256, 512, 1024, 2048, 4096, 9, 10, 11, 12, 13, 14, 15, 16};

constexpr std::uint8_t kZeroPageAccess = 0x01;  // high byte of an access of 256 (0x0100)

int order(std::uint8_t c) { return c == kBit ? 1 : c == kBits8 ? 3 : 2 * c; }

bool onebit(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// The constant tests of constraints 0 to 14.
bool constanttest(std::int32_t value, std::uint8_t k, std::uint8_t leftrow) {
  auto v = static_cast<std::uint32_t>(value);
  switch (k) {
    case 9: return value == -1;
    case 10: return v == (v & 0xFFFF);
    case 11: return onebit(leftrow <= 2 ? (~v & 0xFF) : (~v & 0xFFFF));
    case 12: return onebit(v) && (leftrow > 2 || v < 256);
    case 13: return v == (v & 0xFF);
    case 14: return (v & 0xFF) == 0;
    default: return value == k;
  }
}

// The class a constant's value needs, or 0 when it needs more than 16 bits.
std::uint8_t valueclass(std::int32_t v) {
  if (v >= -128 && v <= 127) return kChar;
  if (v >= 0 && v <= 255) return kUChar;
  if (v >= -32768 && v <= 32767) return kInt;
  if (v >= 0 && v <= 65535) return kUInt;
  return 0;
}

bool isassignment(std::uint8_t op) { return op == ir::kXAssign || isassignop(op); }

struct Walk {
  const CgContext& ctx;
  const RowQuery& q;
  const OperatorRow& oper;
  std::uint8_t a = 0, b = 0, c = 0;  // right, left and result classes as matched

  bool skip(const TemplateRow& row, unsigned la, unsigned ra, unsigned resaccess) const {
    static const OperandDesc zero = constantdesc(0, 0);
    const OperandDesc& right = q.right ? *q.right : zero;
    if (q.op == kOpCompare) {
      if ((row.flags & q.ccneed & 0x38) != (q.ccneed & 0x38)) return true;
    } else {
      if ((row.flags & kRowCondOnly) && !q.condition) return true;
      if (!(row.flags & kRowCondOnly) && q.condition && !(classset(row.left) & (kAccA | kAccX))) return true;
      if ((row.flags & kRowUsesX) && !(q.regs & kRegX)) return true;
    }
    if ((row.flags & kRowUsesA) && (row.right >> 4) != 4 && !(q.regs & kRegA)) return true;
    if (row.flags & kRowMultiByte) {
      if (q.multibyte && (la == 0 || ra == 0)) return true;
    } else if (la != 0 && q.left && la != accessclass(*q.left, true) && q.multibyte) {
      return true;
    }
    if (row.isexpander() && (row.selector == 8 || row.selector == 9)) {
      unsigned nibble = row.right & 0x0F;
      if (nibble >= 1 && nibble <= 3 && q.left && q.left->inx() && q.left->level > 0 && right.inx() && right.level > 0) return true;
    }
    std::uint8_t leftrow = row.left & 0x0F;
    // The rows of a bit-field unit are for fields alone: a byte's class is below theirs and
    // would otherwise meet them (a signed char those of an 8-bit unit).
    if ((leftrow == kBits16 || leftrow == kBits8) && !isbitfield(q.left->sizeclass()) && row.left > 0x0F && !(row.left >= 0x20 && row.left <= 0x2F))
      return true;
    if (!matchclass(*q.left, row.left, la, b, leftrow)) return true;
    if (!matchclass(right, row.right, ra, a, leftrow)) return true;
    OperandDesc result = *q.left;
    result.loc = kLocA;  // an operator's value: never a constant
    result.level = 0;
    result.name = "?";
    if (!matchclass(result, row.left, resaccess, c, leftrow)) return true;
    return false;
  }

  const TemplateRow* walk(unsigned la, unsigned ra) const {
    unsigned resaccess = 0;
    if (q.op == kOpBlockCopy) resaccess = la;
    else if (isassignment(q.op) && la == kAccZeroPage) resaccess = kAccZeroPage;
    std::span<const TemplateRow> rows = rowlist(oper.list);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const TemplateRow& row = rows[i];
      if (skip(row, la, ra, resaccess)) continue;
      if ((row.flags & kRowSelector) && (row.selector & kSelectSkip)) {
        i += row.selector & 0x3F;
        continue;
      }
      return &row;
    }
    return nullptr;
  }
};

}  // namespace

unsigned classset(std::uint8_t constraint) { return kClassSets[constraint >> 4]; }
std::uint8_t unsignedclass(std::uint8_t c) { return kUnsigned[c & 0x0F]; }

std::uint8_t promotedclass(const CgContext& ctx, std::uint8_t c) {
  c &= 0x0F;
  if (ctx.nopromote && (c == kChar || c == kUChar)) return c;
  if (ctx.nopromote && c == kBits8) return kUChar;
  return kPromoted[c];
}

bool matchclass(const OperandDesc& operand, std::uint8_t k, unsigned access, std::uint8_t sizeclass, std::uint8_t leftrow) {
  bool constant = operand.isconstant();
  if (k <= 14) return constant && constanttest(operand.offset, k, leftrow);
  if (k == 15) return constant;
  if (k >= 0x20 && k <= 0x2F) return constant && operand.offset == kTableValues[k - 0x20];
  std::uint8_t d = k & 0x0F;
  if (!constant) {
    if (order(d) < order(sizeclass)) return false;
    if (access != 0 && order(sizeclass) < order(d)) return false;
  } else if (order(sizeclass) > order(d)) {
    std::uint8_t byvalue = valueclass(operand.offset);
    if (byvalue == 0 || order(byvalue) > order(d)) return false;
  }
  unsigned nibble = k >> 4;
  if (access == 0) return nibble != 3 && nibble != 9;
  // No class set names a bit variable: the rows of class 15 take it where it lives.
  if (access == kAccBit) return d == kBit;
  return (access & kClassSets[nibble]) != 0;
}

const TemplateRow* findrow(const CgContext& ctx, const RowQuery& q) {
  const OperatorRow* oper = findoperator(q.op);
  if (!oper || !q.left) return nullptr;
  Walk w{ctx, q, *oper};
  w.a = q.right ? q.right->sizeclass() : 0;
  w.b = q.left->sizeclass();
  w.c = q.nodeclass;
  if (w.b == kBit && w.c != 0) w.c = kBit;
  if (w.c == kBit && w.b == kBits8) w.c = kBits8;
  if (!q.evaluated && q.op != kOpCompare && q.op != ir::kXAssign) {
    if (w.c == 0 || w.c == kChar || w.c == kUChar || w.c == kBits8 || w.c == kBit) {
      if (w.b == kBits8 && w.c != 0) w.b = kUChar;
    } else {
      w.b = unsignedclass(w.b);
    }
  }
  // A store does not depend on the sign: an assignment's left and result are matched by their
  // unsigned classes (the rows name 2, 5 and 8), the right keeps its sign for the extensions.
  if (q.op == ir::kXAssign) {
    w.b = unsignedclass(w.b);
    w.c = unsignedclass(w.c);
  }
  // A bit-field keeps its class, so that the rows of its container (8- or 16-bit unit) match.
  auto promote = [&](std::uint8_t c) { return isbitfield(c) ? c : promotedclass(ctx, c); };
  // A byte result keeps the byte classes of its operands: its rows are the byte rows.
  bool byteresult = w.c == kChar || w.c == kUChar || w.c == kBits8 || w.c == kBit;
  if ((oper->flags & kPromoteLeft) && !byteresult) {
    w.b = promote(w.b);
    w.c = promote(w.c);
  }
  if ((oper->flags & kPromoteRight) && !byteresult) w.a = promote(w.a);
  unsigned la = 0;
  if (q.evaluated || q.op == kOpCompare || q.op == ir::kXAssign || q.op == kOpBlockCopy || (q.op == ir::kXAnd && q.nodeclass == 0))
    la = q.leftaccess;
  unsigned ra = la != 0 ? q.rightaccess : 0;
  for (;;) {
    if (const TemplateRow* row = w.walk(la, ra)) return row;
    if (ra != 0) ra = 0;
    else if (q.evaluated || la == 0) return nullptr;
    else la = 0;
  }
}

bool applyrow(CgContext& ctx, std::uint8_t op, RowNode& node, const TemplateRow& row, unsigned regs) {
  const OperandDesc& l = node.left;
  const OperandDesc& r = node.right;
  if (op == ir::kXAssign && l.loc == r.loc && l.level == r.level && l.offset == r.offset && l.name == r.name &&
      l.flags == r.flags && promotedclass(ctx, l.sizeclass()) == promotedclass(ctx, r.sizeclass()))
    return true;
  if (row.isexpander()) {
    std::optional<std::string> text = kExpanders[row.selector](ctx, node, regs, row);
    return text && expandtmpl(ctx, node, *text, regs);
  }
  return expandtmpl(ctx, node, row.text, regs);
}

}  // namespace cg05
