// Expression trees of the intermediate file as the generator's nodes.
//
// The codec has decoded a tree already; this walk gives each node the generator's class word
// and modifier flags, drops the truth-value nodes (their operand stands for them), writes the
// call-graph line of a function used as a value, and rewrites the tree into the shapes the
// template rows expect: conversions that change nothing go, simple operands of the
// commutative operators move to the right, constants added to a leaf or to a sum fold into it,
// and a structure assignment becomes a block copy. Choosing instructions for the nodes is the
// template table's work (templates.h).
#include "codegen/context.h"
#include "codegen/emitcodes.h"
#include "codegen/messages.h"
#include "codegen/recursion.h"

namespace cg05 {

namespace {

// The promoted class and the unsigned class of each size class.
constexpr std::uint8_t kPromoted[16] = {0, 3, 3, 3, 5, 5, 6, 5, 8, 9, 10, 5, 5, 5, 14, 15};


// Bytes of a value of each size class, as the rows take it (a structure never meets widening).
constexpr std::uint8_t kValueBytes[16] = {0, 1, 1, 2, 2, 2, 4, 4, 4, 4, 4, 2, 2, 1, 0, 1};

// Storage kinds of a leaf that are places in the frame, not registers.

std::uint8_t promoted(const CgContext& ctx, std::uint8_t cls) {
  if (ctx.nopromote && (cls == kChar || cls == kUChar)) return cls;
  if (ctx.nopromote && cls == kBits8) return kUChar;
  return kPromoted[cls & 0x0F];
}

bool isleaf(const GenNode& n) { return n.op == 0; }
void widenoperands(GenNode& node);
void widen(GenNode& operand, std::uint8_t to);
void underconversion(GenNode& operand, std::uint8_t to);
bool isunsigned(std::uint8_t cls);
bool isfloating(std::uint8_t cls);
bool inregister(const GenNode& n) {
  return isleaf(n) && n.storage != 0 && n.storage != ir::kLeafAutoLocal && n.storage != ir::kLeafParameter;
}
bool iscall(const GenNode& n) { return n.op == ir::kXCall0 || n.op == ir::kXCall; }

bool isfunctionvalue(const ir::Node& tree, const NameText& name) {
  return tree.type.code == ir::kTPointer && tree.memory == 0 && tree.cls == 0 && name.isfunction();
}

void setclass(GenNode& n, std::uint8_t cls) { n.type.classword = static_cast<std::uint16_t>((n.type.classword & ~0x0F) | cls); }

// A bit variable as an operand of a byte's operator is read as the byte 0 or 1: no row
// computes with a bit where it lies, and the byte rows take the bit's address for a byte's.
void bitread(GenNode& operand) {
  if (operand.type.sizeclass() == kBit && !isconstleaf(operand)) underconversion(operand, kUChar);
}

// A conversion that changes neither class nor flags, or that makes a constant of a class that
// holds it as it is, leaves its operand in its place with the conversion's class.
bool dropconversion(CgContext& ctx, GenNode& node) {
  GenNode& operand = node.operands[0];
  std::uint8_t to = node.type.sizeclass(), from = operand.type.sizeclass();
  // A bit-field read is shifted and masked by its own class.
  if (isbitfield(from) && !isbitfield(to)) return false;
  bool same = promoted(ctx, from) == promoted(ctx, to) && operand.type.flags == node.type.flags &&
              kValueBytes[from] == kValueBytes[to];
  if (!same && !(isconstleaf(operand) && to < kLong)) return false;
  operand.type.classword = node.type.classword;
  GenNode kept = std::move(operand);
  node = std::move(kept);
  return true;
}

// a OP b with a simple and b complex (or held in a register) becomes b OP a; a - b becomes
// -(b - a).
void swapoperands(GenNode& node) {
  GenNode& left = node.operands[0];
  GenNode& right = node.operands[1];
  bool simpleleft = isleaf(left) || left.op == ir::kXIndirect;
  bool complexright = (!isleaf(right) && right.op != ir::kXIndirect) || inregister(right);
  if (!simpleleft || !complexright) return;
  std::swap(left, right);
  if (node.op != ir::kXSub) return;
  GenNode negation;
  negation.op = ir::kXNegate;
  negation.type = node.type;
  negation.operands.push_back(std::move(node));
  node = std::move(negation);
}

// leaf + constant folds into the leaf (while the leaf's offset stays within the target's
// 64 KB, as the reader checked it); otherwise constants and leaves go to the right, and a
// constant added to a sum of the same class joins the sum's constant.
void addition(CgContext& ctx, GenNode& node) {
  GenNode* left = &node.operands[0];
  GenNode* right = &node.operands[1];
  if (isconstleaf(*left) || (isleaf(*left) && !isleaf(*right))) std::swap(*left, *right);
  std::int64_t sum = std::int64_t{left->value} + right->value;
  if (isplainleaf(*left) && isconstleaf(*right) && (isconstleaf(*left) || ir::offsetfits(sum))) {
    std::uint16_t cls = node.type.classword;
    std::uint16_t flags = node.type.flags;
    left->value = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
    GenNode kept = std::move(*left);
    node = std::move(kept);
    node.type.classword = cls;
    node.type.flags |= flags;
    return;
  }
  if (left->op == ir::kXAdd && isconstleaf(*right) && left->operands.size() == 2 && isconstleaf(left->operands[1]) &&
      promoted(ctx, left->type.sizeclass()) == promoted(ctx, node.type.sizeclass())) {
    GenNode& inner = left->operands[1];
    inner.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(inner.value) + static_cast<std::uint32_t>(right->value));
    GenNode kept = std::move(*left);
    kept.type = node.type;
    node = std::move(kept);
  }
}

// A bit-field complemented or negated in place (no row reaches a field): x ^= all ones of
// its width, x = -x (in a byte, or in 16 bits for a field wider than a byte); any other variable: x = -x, x = ~x.
void fieldinplace(GenNode& node) {
  if (node.operands.size() == 1 && node.operands[0].type.sizeclass() == kBit) {
    // A bit variable: its complement in place is a toggle, x ^= 1; its negation leaves it as
    // it is (-1 is true), so the variable alone remains.
    if (node.op == ir::kXNegateSelf) {
      GenNode kept = std::move(node.operands[0]);
      node = std::move(kept);
      return;
    }
    GenNode one;
    one.type.classword = kInt;
    one.value = 1;
    node.op = ir::kXXorAssign;
    node.operands.push_back(std::move(one));
    return;
  }
  if (node.operands.size() != 1) return;
  // A variable is negated or complemented as x = -x, x = ~x: the rows make the value in
  // registers and would not store it back. (A leaf is read twice safely.)
  const GenNode& x = node.operands[0];
  std::uint8_t xc = x.type.sizeclass();
  bool variable = isleaf(x) && x.level == 1 && (x.storage == 0 || x.storage == ir::kLeafAutoLocal || x.storage == ir::kLeafParameter);
  if (variable && !isbitfield(xc) && xc != kBit) {
    GenNode value;
    value.op = node.op == ir::kXNegateSelf ? ir::kXNegate : ir::kXComplement;
    value.type = x.type;
    value.operands.push_back(x);
    // The byte rows negate a signed byte: an unsigned one has the same bits.
    if (xc == kUChar && value.op == ir::kXNegate) {
      setclass(value, kChar);
      setclass(value.operands[0], kChar);
    }
    node.op = ir::kXAssign;
    node.operands.push_back(std::move(value));
    return;
  }
  if (!isbitfield(node.operands[0].type.sizeclass())) return;
  GenNode& field = node.operands[0];
  GenNode value;
  value.type.classword = kInt;
  if (node.op == ir::kXComplementSelf) {
    node.op = ir::kXXorAssign;
    value.value = static_cast<std::int32_t>(fieldmask(field.type.classword) >> ((field.type.classword >> 4) & 0x3F));
  } else {
    // A field wider than a byte is negated in 16 bits: the byte's negation leaves the high
    // bits of the field out.
    std::uint8_t cls = ((field.type.classword >> 10) & 0x3F) > 8 ? std::uint8_t{kUInt} : std::uint8_t{kUChar};
    node.op = ir::kXAssign;
    value.op = ir::kXNegate;
    value.type.classword = cls;
    value.operands.push_back(field);
    widen(value.operands[0], cls);
  }
  node.operands.push_back(std::move(value));
}

void rewrite(CgContext& ctx, GenNode& node) {
  switch (node.op) {
    case ir::kXNegateSelf: case ir::kXComplementSelf: fieldinplace(node); break;
    case ir::kXConvert:
      // A field is read into its unit's unsigned class (a byte or an unsigned int), which is
      // then converted: the rows read a field into that class alone.
      if (node.operands.size() == 1 && isbitfield(node.operands[0].type.sizeclass()) && !isbitfield(node.type.sizeclass())) {
        std::uint8_t unit = node.operands[0].type.sizeclass() == kBits8 ? kUChar : kUInt;
        if (node.type.sizeclass() != unit && node.type.sizeclass() != kBit) underconversion(node.operands[0], unit);
      }
      dropconversion(ctx, node);
      return;
    case ir::kXCall0:
    case ir::kXCall:
      if (node.type.sizeclass() == kBit) setclass(node, kUChar);
      // An interrupt function returns with rti: it is entered by an interrupt, not called.
      if (!node.operands.empty() && isleaf(node.operands[0]) && (node.operands[0].type.pointee & kModInterrupt))
        reporterr(ctx, CgMsg::callinterrupt);
      break;
    case ir::kXIndirect:
      // A far pointer is a page word and an address word: memory is reached through the
      // address, its low 16 bits.
      if (node.operands.size() == 1 && node.operands[0].type.sizeclass() == kULong && (node.operands[0].type.pointee & kModFar)) {
        GenNode& pointer = node.operands[0];
        std::uint16_t pointee = pointer.type.pointee;
        underconversion(pointer, kUInt);
        pointer.type.pointee = pointee;
      }
      break;
    case ir::kXOr: case ir::kXXor: case ir::kXAnd: swapoperands(node); break;
    case ir::kXSub:
      if (node.type.sizeclass() <= kUChar) swapoperands(node);
      break;
    case ir::kXAdd: addition(ctx, node); break;
    default: break;
  }
  if (node.op == ir::kXAssign && node.type.sizeclass() == kRecord && !iscall(node.operands[1])) node.op = kOpBlockCopy;
  // A bit variable given a bit-field is given the field's value: the rows that set a bit test
  // a whole byte (gb = bb.b of a _Bool member at bit 1 tested the member's whole byte).
  if (node.op == ir::kXAssign && node.operands.size() == 2 && node.operands[0].type.sizeclass() == kBit) {
    std::uint8_t r = node.operands[1].type.sizeclass();
    if (isbitfield(r)) underconversion(node.operands[1], r == kBits8 ? kUChar : kUInt);
  }
  // A comma of an integer class whose value is a float, a bit-field, a bit or an integer of
  // another class (a comparison kept for its operands' effects, its value unused, and maybe
  // still an operand: (la == (unsigned long)vu) % 2, and x || f() != s.bf of its value
  // unused, stopped with PANIC! VOID): the value is converted to the comma's class.
  auto integer = [](std::uint8_t k) { return k == kChar || k == kUChar || k == kInt || k == kUInt || k == kLong || k == kULong; };
  if (node.op == ir::kXComma && !node.operands.empty() && integer(node.type.sizeclass())) {
    std::uint8_t last = node.operands.back().type.sizeclass();
    if (last != node.type.sizeclass() && (integer(last) || isfloating(last) || isbitfield(last) || last == kBit))
      underconversion(node.operands.back(), node.type.sizeclass());
  }
  if ((node.op == ir::kXCond || node.op == ir::kXComma) && !node.operands.empty()) {
    node.type.classword = node.operands.back().type.classword;
    node.type.flags = node.operands.back().type.flags;
    node.type.size = node.operands.back().type.size;
  }
  // A ?: of structures is the structure at the address that the same ?: of the branches'
  // places gives, *(c ? &a : &b): the branches' values meet in registers, which hold no
  // structure (q = k ? h : g stopped with PANIC! VOID).
  if (node.op == ir::kXCond && node.operands.size() == 3 && node.type.sizeclass() == kRecord) {
    GenType record = node.type;
    for (std::size_t k = 1; k < 3; ++k) {
      GenNode address;
      address.op = kOpAddressOf;
      address.type.classword = kUInt;
      address.operands.push_back(std::move(node.operands[k]));
      node.operands[k] = std::move(address);
    }
    node.type = GenType{};
    node.type.classword = kUInt;
    GenNode place;
    place.op = ir::kXIndirect;
    place.type = record;
    place.operands.push_back(std::move(node));
    node = std::move(place);
  }
  // (An argument list takes the class of its first argument, which may be a structure.)
  bool structural = isleaf(node) || node.op == ir::kXIndirect || iscall(node) || node.op == kOpBlockCopy || node.op == ir::kXAssign ||
                    node.op == ir::kXCond || node.op == ir::kXComma || node.op == ir::kXArg;
  if (node.type.sizeclass() == kRecord && !structural) panic(ctx, "STROP");
}


bool isfloating(std::uint8_t cls) { return cls == kFloat || cls == kDouble; }
bool isunsigned(std::uint8_t cls) { return cls == kUChar || cls == kUInt || cls == kULong || cls == kPointer; }


// Puts `operand` under a conversion node of class `to`.
void underconversion(GenNode& operand, std::uint8_t to) {
  // Conversions no row makes in one step go through an int: an 8-bit field is read into a
  // byte and a 16-bit field into an unsigned int before they are converted further (a
  // 16-bit field cut to a byte straight took its unit's low byte, unshifted); a byte becomes
  // a float from an int; a float becomes a byte through an int and an unsigned int through
  // a long (its upper half is beyond an int).
  std::uint8_t from = operand.type.sizeclass();
  if (from == kBits8 && kValueBytes[to] > 1) underconversion(operand, kUChar);
  if (from == kBits16 && (kValueBytes[to] > 2 || isfloating(to) || (kValueBytes[to] == 1 && !isbitfield(to) && to != kBit)))
    underconversion(operand, kUInt);
  if ((from == kChar || from == kUChar) && isfloating(to)) underconversion(operand, from == kChar ? kInt : kUInt);
  if (isfloating(from) && (kValueBytes[to] == 1 || to == kUInt) && !isbitfield(to) && to != kBit)
    underconversion(operand, to == kUInt ? kLong : kInt);
  GenNode conversion;
  conversion.op = ir::kXConvert;
  conversion.type.classword = to;
  conversion.operands.push_back(std::move(operand));
  operand = std::move(conversion);
}

// Converts `operand` to class `to` (its own sign or zero extension): a constant takes the
// class as it is, a value goes under a conversion node.
void widen(GenNode& operand, std::uint8_t to) {
  std::uint8_t from = operand.type.sizeclass();
  // A bit-field is read (shifted and masked) into its operator's class.
  bool field = isbitfield(from) && !isbitfield(to) && to != kBit && to != 0 && to != kRecord;
  if (!field && !needswiden(from, to)) return;
  if (isconstleaf(operand) && !isfloating(to)) {
    setclass(operand, to);
    return;
  }
  underconversion(operand, to);
}

// An operand wider than its operator's byte or 16-bit result (the parser's uchar + int) is cut
// to the result's class first: the low bytes of a sum, difference, product or bitwise result
// depend on the operands' low bytes alone.
void narrow(GenNode& operand, std::uint8_t to) {
  std::uint8_t from = operand.type.sizeclass();
  if (isfloating(from) || isfloating(to) || isbitfield(to) || to == kBit || to == kPointer || !needswiden(to, from)) return;
  if (isconstleaf(operand)) {
    auto v = static_cast<std::uint32_t>(operand.value);
    switch (to) {
      case kChar: operand.value = static_cast<std::int8_t>(v); break;
      case kUChar: operand.value = static_cast<std::uint8_t>(v); break;
      case kInt: operand.value = static_cast<std::int16_t>(v); break;
      case kUInt: operand.value = static_cast<std::uint16_t>(v); break;
      default: break;
    }
    setclass(operand, to);
    return;
  }
  underconversion(operand, to);
}

// Gives the two operands of a relation one class: the narrower widened to the wider, and of
// two of one size, the signed one taken as unsigned when the other is (a place is re-classed,
// a computed value converted).
void balance(GenNode& left, GenNode& right) {
  std::uint8_t l = left.type.sizeclass(), r = right.type.sizeclass();
  // A constant that the other side's class holds takes that class instead.
  // (A bit-field compares with the constant of the class it has.)
  auto takeclass = [](GenNode& constant, std::uint8_t cls) {
    if (!isbitfield(cls) && cls != kBit) setclass(constant, cls);
  };
  // A float compared with the constant 0 keeps it: the rows test a float against 0 alone.
  if ((isfloating(l) && isconstleaf(right) && right.value == 0) || (isfloating(r) && isconstleaf(left) && left.value == 0)) {
  } else if (isconstleaf(right) && fitsclass(right.value, l)) {
    takeclass(right, l);
  } else if (isconstleaf(left) && fitsclass(left.value, r)) {
    takeclass(left, r);
  } else if ((l == kBit && r == kChar) || (l == kChar && r == kBit)) {
    // A bit variable beside a signed byte: both promoted to int (s < gb of s -2 held not
    // when the two were compared as bytes).
    widen(left, kInt);
    widen(right, kInt);
  } else if (isbitfield(l) && isbitfield(r)) {
    // Two fields are compared as the values they hold.
    std::uint8_t to = l == kBits8 && r == kBits8 ? kUChar : kUInt;
    underconversion(left, to);
    underconversion(right, to);
  } else if (isbitfield(l) != isbitfield(r)) {
    // A field of a whole 16-bit unit promotes to unsigned int, beside which an int is made
    // unsigned too (f:16 holding 13579 <= i of -112 holds); a narrower field is an int.
    GenNode& field = isbitfield(l) ? left : right;
    std::uint8_t other = kPromoted[isbitfield(l) ? r : l];
    unsigned width = (field.type.classword >> 10) & 0x3F;
    bool unsignedunit = width == 16 && (other == kInt || other == kUInt);
    widen(field, unsignedunit ? static_cast<std::uint8_t>(kUInt) : other);
    if (unsignedunit) balance(left, right);
  } else if (needswiden(l, r)) {
    widen(left, r);
  } else if (needswiden(r, l)) {
    widen(right, l);
  } else if (!isfloating(l) && kValueBytes[l] == kValueBytes[r] && isunsigned(l) != isunsigned(r) && l != kPointer && r != kPointer &&
             !isbitfield(l) && !isbitfield(r) && l != kBit && r != kBit) {
    // (A bit variable beside a byte stays a bit: re-classed as an unsigned byte it was read
    // as the byte at the bit's address, and uc >= gb compared with cmp _gb.)
    GenNode& side = isunsigned(l) ? right : left;
    std::uint8_t to = isunsigned(l) ? l : r;
    if (isleaf(side) || side.op == ir::kXIndirect) {
      setclass(side, to);
    } else {
      underconversion(side, to);
    }
  }
}

// &, | and ^ of signed bytes are made by the unsigned byte rows (the bits are the same) and
// the result taken as signed again: an operand and the operator are re-classed, a constant
// cut to its low byte.
void unsignedbytes(GenNode& node) {
  for (GenNode& operand : node.operands) {
    if (isconstleaf(operand)) operand.value &= 0xFF;
    if (isleaf(operand) || operand.op == ir::kXIndirect) setclass(operand, kUChar);
    else if (operand.type.sizeclass() == kChar) underconversion(operand, kUChar);
  }
  setclass(node, kUChar);
  underconversion(node, kChar);
}

// &, | and ^ of two bytes are made in a byte and then widened: the high byte of the result is
// the same operator on the operands' extensions, which for two bytes of one signedness is the
// extension of the byte result. An & with an unsigned byte has a high byte of 0 whatever the
// other operand is, so that operand is cut to its low byte.
void bytelogic(GenNode& node) {
  if ((node.op != ir::kXAnd && node.op != ir::kXOr && node.op != ir::kXXor) || node.operands.size() != 2) return;
  std::uint8_t cls = node.type.sizeclass();
  if (kValueBytes[cls] != 2 || cls == kPointer || isbitfield(cls)) return;
  GenNode& a = node.operands[0];
  GenNode& b = node.operands[1];
  auto isbyte = [](const GenNode& n) {
    std::uint8_t c = n.type.sizeclass();
    return (c == kChar || c == kUChar) && !isconstleaf(n);
  };
  std::uint8_t byteclass = 0;
  if (isbyte(a) && isbyte(b) && a.type.sizeclass() == b.type.sizeclass()) {
    byteclass = a.type.sizeclass();
  } else if (isbyte(a) != isbyte(b)) {
    GenNode& other = isbyte(a) ? b : a;
    std::uint8_t c = (isbyte(a) ? a : b).type.sizeclass();
    if (isconstleaf(other) && fitsclass(other.value, c)) byteclass = c;
    else if (node.op == ir::kXAnd && c == kUChar) byteclass = kUChar;
  }
  if (byteclass == 0) return;
  // A bit-field operand is read (shifted down and masked) here: the operators' own reading of
  // their fields does not reach inside the conversion made below.
  for (GenNode* operand : {&a, &b}) {
    if (isbitfield(operand->type.sizeclass())) underconversion(*operand, operand->type.sizeclass() == kBits8 ? kUChar : kUInt);
    bitread(*operand);
  }
  narrow(a, byteclass);
  narrow(b, byteclass);
  GenNode inner = std::move(node);
  setclass(inner, byteclass);
  if (byteclass == kChar) unsignedbytes(inner);
  node = GenNode{};
  node.op = ir::kXConvert;
  node.type = inner.type;
  setclass(node, cls);
  node.operands.push_back(std::move(inner));
}

// The binary operator of each compound assignment.
struct CompoundOp {
  std::uint16_t assign, op;
};
constexpr CompoundOp kCompoundOps[] = {
    {ir::kXAddAssign, ir::kXAdd},
    {ir::kXSubAssign, ir::kXSub},
    {ir::kXMulAssign, ir::kXMul},
    {ir::kXDivAssign, ir::kXDiv},
    {ir::kXModAssign, ir::kXMod},
    {ir::kXAndAssign, ir::kXAnd},
    {ir::kXOrAssign, ir::kXOr},
    {ir::kXXorAssign, ir::kXXor},
};

// Whether x op= y computes in another class than x's own: y wider or floating, or, for / and
// %, y of the other signedness where that changes the quotient (bytes are promoted to int,
// an unsigned y of x's size makes the division unsigned).
bool widercompound(const GenNode& node) {
  std::uint8_t l = node.operands[0].type.sizeclass(), r = node.operands[1].type.sizeclass();
  if (isbitfield(l) || l == kBit || isfloating(l) || r == kPointer) return false;
  if (needswiden(l, r)) return true;
  if (node.op != ir::kXDivAssign && node.op != ir::kXModAssign) return false;
  if (isbitfield(r) || r == kBit || kValueBytes[l] != kValueBytes[r] || isunsigned(l) == isunsigned(r)) return false;
  return kValueBytes[l] == 1 || !isunsigned(l);
}

// x op= y on a bit variable. The rows set, clear and toggle it for a constant y of += -= &= |=
// and ^=; otherwise x = x op y is spelled out in int (or y's wider class), and the assignment
// to the bit tests the value (any non-zero value gives 1).
void bitcompound(GenNode& node) {
  GenNode& left = node.operands[0];
  GenNode& right = node.operands[1];
  bool rows = node.op == ir::kXAddAssign || node.op == ir::kXSubAssign || node.op == ir::kXAndAssign || node.op == ir::kXOrAssign || node.op == ir::kXXorAssign;
  if (rows && isconstleaf(right)) return;
  std::uint16_t op = 0;
  for (const CompoundOp& c : kCompoundOps)
    if (c.assign == node.op) op = c.op;
  if (op == 0) return;
  std::uint8_t r = right.type.sizeclass();
  std::uint8_t cls = isfloating(r) || kValueBytes[r] > 2 || r == kUInt ? r : std::uint8_t{kInt};
  GenNode value;
  value.op = ir::kXConvert;
  value.type.classword = cls;
  value.operands.push_back(left);
  GenNode binary;
  binary.op = op;
  binary.type.classword = cls;
  binary.operands.push_back(std::move(value));
  binary.operands.push_back(std::move(right));
  widenoperands(binary);
  node.op = ir::kXAssign;
  node.operands[1] = std::move(binary);
}

// x op= y where y is wider than x: the low bytes of a sum, difference, product or bitwise
// result depend on the low bytes of y alone, so y is cut to x's class; a quotient, a
// remainder or a floating y needs the whole computation, x = (x's class)(x op y), spelled
// out when x can be reached twice (a leaf, or an indirection of one). Otherwise y is widened
// to x's class.
void compoundoperands(GenNode& node) {
  GenNode& left = node.operands[0];
  GenNode& right = node.operands[1];
  if (left.type.sizeclass() == kBit) {
    bitcompound(node);
    return;
  }
  // A bit variable added to a byte (c += gb) is the byte 0 or 1.
  if (!needswiden(kBit, left.type.sizeclass())) bitread(right);
  std::uint8_t l = left.type.sizeclass(), r = right.type.sizeclass();
  if (!widercompound(node)) {
    widen(right, l);
    return;
  }
  bool modular = node.op != ir::kXDivAssign && node.op != ir::kXModAssign && !isfloating(r);
  if (modular) {
    narrow(right, l);
    return;
  }
  bool twice = isleaf(left) || (left.op == ir::kXIndirect && left.operands.size() == 1 && isleaf(left.operands[0]));
  std::uint16_t op = 0;
  for (const CompoundOp& c : kCompoundOps)
    if (c.assign == node.op) op = c.op;
  if (!twice || op == 0 || inregister(left)) return;
  std::uint8_t cls = isfloating(r) || kValueBytes[r] > kValueBytes[l] ? r : kValueBytes[l] == 1 ? std::uint8_t{kInt} : isunsigned(l) ? l : r;
  GenNode binary;
  binary.op = op;
  binary.type = right.type;
  setclass(binary, cls);
  binary.operands.push_back(left);
  binary.operands.push_back(std::move(right));
  widenoperands(binary);
  underconversion(binary, l);
  binary.type = left.type;
  node.op = ir::kXAssign;
  node.operands[1] = std::move(binary);
}

// An operator the parser narrowed whose result depends on more than its operands' low bytes
// (a right shift, an assignment that stores the whole place) is made in the wider class
// `wide`, its operands widened to it when `operands`, and the result converted to the
// narrower class afterwards.
void madewider(GenNode& node, std::uint8_t wide, bool operands) {
  std::uint8_t cls = node.type.sizeclass();
  GenNode inner = std::move(node);
  setclass(inner, wide);
  if (operands) widenoperands(inner);
  node = GenNode{};
  node.op = ir::kXConvert;
  node.type = inner.type;
  setclass(node, cls);
  node.operands.push_back(std::move(inner));
}

// The parser hands an operator of the higher class its narrower operand unconverted (long -
// int, int + char, x += c): each operand is widened to the class the operator computes in.
// A shift count keeps its class.
void widenoperands(GenNode& node) {
  std::uint8_t cls = node.type.sizeclass();
  if (node.op == ir::kXCond && node.operands.size() == 3) {
    // A branch of the other sign takes the node's class as well: the node's class follows its
    // last operand, and an int 32767 or x % y of an unsigned ?: must not make it signed, nor
    // an unsigned char branch of a signed char ?: unsigned (then widened by zeros).
    auto integer = [](std::uint8_t k) { return k == kChar || k == kUChar || k == kInt || k == kUInt || k == kLong || k == kULong; };
    for (GenNode* branch : {&node.operands[1], &node.operands[2]}) {
      widen(*branch, cls);
      std::uint8_t b = branch->type.sizeclass();
      bool othersign = integer(cls) && integer(b) && b != cls && kValueBytes[b] == kValueBytes[cls];
      if (!othersign) continue;
      if (isleaf(*branch) || branch->op == ir::kXIndirect) setclass(*branch, cls);
      else underconversion(*branch, cls);
    }
    return;
  }
  // An operand of an arithmetic operator that is a bit-field is read first (shifted down and
  // masked): no row computes with a field where it lies. So is a bit variable that the
  // operator's class would not widen, and a shift's count (uc & gb and uc << gb stopped with
  // PANIC! VOID, gb & uc read the byte at the bit's address).
  switch (node.op) {
    case ir::kXComplement: case ir::kXNegate: case ir::kXMul: case ir::kXDiv: case ir::kXMod: case ir::kXAdd: case ir::kXSub: case ir::kXAnd: case ir::kXOr:
    case ir::kXXor: case ir::kXShl: case ir::kXShr:
      for (std::size_t k = 0; k < node.operands.size(); ++k) {
        GenNode& operand = node.operands[k];
        std::uint8_t c = operand.type.sizeclass();
        bool count = k == 1 && (node.op == ir::kXShl || node.op == ir::kXShr);
        if (isbitfield(c)) underconversion(operand, c == kBits8 ? kUChar : kUInt);
        else if (count || !needswiden(kBit, cls)) bitread(operand);
      }
      break;
    default:
      break;
  }
  // ~ and - of a wider operand whose result the parser narrowed: the low bytes depend on
  // the operand's low bytes alone.
  if ((node.op == ir::kXComplement || node.op == ir::kXNegate) && node.operands.size() == 1) {
    narrow(node.operands[0], cls);
    if (!isfloating(cls)) widen(node.operands[0], cls);
    return;
  }
  if (node.operands.size() != 2) return;
  switch (node.op) {
    case ir::kXMul: case ir::kXAdd: case ir::kXSub: case ir::kXAnd: case ir::kXOr: case ir::kXXor:
      if (cls == kPointer) {
        // An address plus a byte index: the index widened to 16 bits by its own sign.
        for (GenNode& operand : node.operands)
          if (kValueBytes[operand.type.sizeclass()] == 1 && !isconstleaf(operand)) widen(operand, kUInt);
        return;
      }
      narrow(node.operands[0], cls);
      narrow(node.operands[1], cls);
      if (cls == kChar && (node.op == ir::kXAnd || node.op == ir::kXOr || node.op == ir::kXXor)) {
        unsignedbytes(node);
        return;
      }
      [[fallthrough]];
    case ir::kXDiv: case ir::kXMod:
      if (cls == kPointer) return;
      widen(node.operands[0], cls);
      widen(node.operands[1], cls);
      return;
    case ir::kXShl:
      narrow(node.operands[0], cls);
      [[fallthrough]];
    case ir::kXShr: {
      narrow(node.operands[1], kUChar);  // a count's low byte is the count
      // A right shift whose result the parser narrowed brings the high bytes down: it is made
      // in the operand's class and then cut.
      std::uint8_t from = node.operands[0].type.sizeclass();
      if (node.op == ir::kXShr && kValueBytes[from] > kValueBytes[cls] && !isbitfield(from) && !isfloating(from) && from != kPointer &&
          !isbitfield(cls) && cls != kBit && cls != 0) {
        madewider(node, from, false);
        return;
      }
      widen(node.operands[0], cls);
      return;
    }
    case ir::kXAssign: {
      // A byte stored into a word (or a narrower value into a long) is extended by its sign
      // first: the rows move the place's bytes.
      std::uint8_t to = node.operands[0].type.sizeclass(), from = node.operands[1].type.sizeclass();
      // An assignment whose value the parser narrowed to the part that is used (i = (int)(l =
      // g) of a long l) is made in the place's class and its value cut afterwards: the rows
      // of the narrower class read the place, not store it.
      auto integer = [](std::uint8_t k) { return k == kChar || k == kUChar || k == kInt || k == kUInt || k == kLong || k == kULong; };
      if ((integer(to) || to == kPointer) && integer(cls) && kValueBytes[to] > kValueBytes[cls]) {
        madewider(node, to, true);
        return;
      }
      if (!isfloating(to) && !isfloating(from) && to != kPointer && !isbitfield(to) && to != kBit && needswiden(from, to))
        widen(node.operands[1], to);
      // A bit-field stored into a place that is none is read first: shifted down and masked;
      // one stored into another field is read as a value, which the store cuts to its width.
      else if (isbitfield(from) && !isbitfield(to)) {
        // The value of a store into a field of a 16-bit unit (b = (f = v), b = ++f) is the
        // unit in registers: it is read as an unsigned int, as a conversion reads it, before
        // a byte place takes its low byte.
        GenNode& value = node.operands[1];
        if (from == kBits16 && kValueBytes[to] == 1 && !isleaf(value) && value.op != ir::kXIndirect) {
          underconversion(value, kUInt);
          narrow(value, to);
        } else {
          widen(value, to);
        }
      }
      // A byte stored into a field of a 16-bit unit is extended first, by its sign: the rows
      // store the unit's two bytes (bfa.f = uc took the high byte from c_reg as it was).
      else if (to == kBits16 && (from == kBits8 || (kValueBytes[from] == 1 && !isbitfield(from) && from != kBit && !isfloating(from))))
        widen(node.operands[1], from == kChar ? kInt : kUInt);
      else if (isbitfield(from) && isbitfield(to))
        underconversion(node.operands[1], from == kBits8 ? kUChar : kUInt);
      // A float stored into an integer place, or an integer into a float place, is converted.
      else if (isfloating(to) != isfloating(from) && from != 0 && from != kRecord && to != kRecord && to != kBit &&
               !isbitfield(to) && from != kBit)
        underconversion(node.operands[1], to);
      return;
    }
    case ir::kXShlAssign: case ir::kXShrAssign: {
      // A count read from a bit-field is the field's value (shifted down and masked), as the
      // count of a plain shift is: no shift row takes a field through c_h:X as its count.
      std::uint8_t count = node.operands[1].type.sizeclass();
      if (isbitfield(count)) underconversion(node.operands[1], count == kBits8 ? kUChar : kUInt);
      bitread(node.operands[1]);
      narrow(node.operands[1], kUChar);
      return;
    }
    case ir::kXMulAssign: case ir::kXDivAssign: case ir::kXModAssign: case ir::kXAddAssign: case ir::kXSubAssign: case ir::kXAndAssign: case ir::kXOrAssign:
    case ir::kXXorAssign:
      if (cls == kPointer) return;
      compoundoperands(node);
      return;
    case ir::kXEq: case ir::kXNe: case ir::kXLt: case ir::kXLe: case ir::kXGt: case ir::kXGe:
      balance(node.operands[0], node.operands[1]);
      return;
    case ir::kXPostInc: case ir::kXPostDec:
      // The step of a float is a float, as the compound assignment's right side is: no row
      // adds an int to a float (y = fx-- stopped with PANIC! VOID).
      if (isfloating(cls)) widen(node.operands[1], cls);
      return;
    default:
      return;
  }
}

// Arithmetic on two floats keeps the float class where the parser made it double.
void keepfloat(GenNode& node) {
  bool arithmetic = node.op == ir::kXMul || node.op == ir::kXDiv || node.op == ir::kXAdd || node.op == ir::kXSub || node.op == ir::kXNegate;
  if (!arithmetic || node.type.sizeclass() != kDouble) return;
  for (const GenNode& operand : node.operands)
    if (operand.type.sizeclass() != kFloat) return;
  setclass(node, kFloat);
}

}  // namespace

bool isplainleaf(const GenNode& n) { return isleaf(n) && n.type.sizeclass() <= kULong && n.storage == 0 && n.level == 0; }
bool isconstleaf(const GenNode& n) { return isplainleaf(n) && n.name.text.empty(); }
bool isnamedleaf(const GenNode& n) { return isplainleaf(n) && !n.name.text.empty(); }
bool isbitfield(std::uint8_t sizeclass) { return sizeclass == kBits8 || sizeclass == kBits16; }

std::uint32_t fieldmask(std::uint16_t classword) {
  unsigned position = (classword >> 4) & 0x3F, width = (classword >> 10) & 0x3F;
  return static_cast<std::uint32_t>(((std::uint64_t{1} << width) - 1) << position);
}

std::uint16_t flagsnorm(std::uint16_t flags) {
  constexpr std::uint16_t kSpecial = kModInterrupt | kModBuiltin;
  constexpr std::uint16_t kKept = kSpecial | kModVolatile | kModNoSave | kModAxReg;
  return flags & kSpecial ? flags & kKept : flags;
}

bool fitsclass(std::int64_t value, std::uint8_t cls) {
  switch (cls & 0x0F) {
    case kChar: return value >= -128 && value <= 127;
    case kUChar: return value >= 0 && value <= 255;
    case kBits8: case kBits16: case kBit: return value >= 0 && value <= 1;
    case kInt: return value >= -32768 && value <= 32767;
    case kUInt: case kPointer: return value >= 0 && value <= 65535;
    case kLong: case kULong: return true;
    default: return false;
  }
}

bool needswiden(std::uint8_t from, std::uint8_t to) {
  from &= 0x0F;
  to &= 0x0F;
  if (from == 0 || to == 0 || from == kRecord || to == kRecord || from == kArray || to == kArray) return false;
  if (isfloating(to)) return !isfloating(from);
  return kValueBytes[from] < kValueBytes[to];
}

void balancejump(GenNode& left, GenNode& right) { balance(left, right); }

bool isassignop(std::uint16_t code) {
  return (code >= ir::kXAndAssign && code <= ir::kXAddAssign) || code == ir::kXMulAssign || code == ir::kXXorAssign;
}

GenNode readexpr(CgContext& ctx, const ir::Node& tree) {
  // The address of a structure value (the parser's '&' of a call's result, whose member is
  // read) is that value's place; any other such node is a truth value, its operand standing
  // for it.
  if (tree.code == ir::kXTruth && tree.operands.size() == 1 && tree.type.code == ir::kTPointer &&
      gettype(ctx, tree.operands[0].type).sizeclass() == kRecord) {
    GenNode address;
    address.op = kOpAddressOf;
    address.type = gettype(ctx, tree.type);
    address.operands.push_back(readexpr(ctx, tree.operands[0]));
    return address;
  }
  if (tree.code == ir::kXTruth && !tree.operands.empty()) return readexpr(ctx, tree.operands[0]);
  GenNode node;
  node.op = tree.code;
  node.type = gettype(ctx, tree.type);
  if (tree.code == ir::kXLeaf) {
    node.name = getname(tree.name);
    node.value = tree.value;
    node.storage = tree.cls;
    node.level = tree.memory;
    if (isfunctionvalue(tree, node.name) && node.name.text != "<@_asm") {
      emit(ctx, emitcode::calledgeline("", node.name.text));
      noteaddress(ctx, node.name.text);
    }
    // A far function's address is its page and its address: the value is read from the
    // function's entry in the far-call table.
    if (isfunctionvalue(tree, node.name) && (node.type.pointee & kModFar) && node.value == 0) {
      node.name = NameText{farcall(ctx, node.name.text), {}, 0};
      node.level = 1;
      return node;
    }
    // A number the parser typed as a bit-field (a factor it narrowed with the field) is a
    // number of the field's unit; one typed as a bit variable (a _Bool's value), a byte.
    std::uint8_t c = node.type.sizeclass();
    if ((isbitfield(c) || c == kBit) && node.name.text.empty() && node.storage == 0 && node.level == 0)
    {
      setclass(node, c == kBits8 || c == kBit ? kUChar : kUInt);
      if (c == kBit) node.type.flags &= static_cast<std::uint16_t>(~kModZeroPage);
    }
    return node;
  }
  node.text = tree.text;
  for (const ir::Node& operand : tree.operands) node.operands.push_back(readexpr(ctx, operand));
  bytelogic(node);
  if (node.op != ir::kXConvert) widenoperands(node);
  keepfloat(node);
  rewrite(ctx, node);
  return node;
}

}  // namespace cg05
