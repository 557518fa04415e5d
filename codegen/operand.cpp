// Operand descriptors: their access classes, their printed form and the '&' step.
//
// Printing follows the 68HC05's addressing: a register operand is written straight after the
// mnemonic ("lsla"), memory through X as "offset,x", an immediate value with '#' and, for a
// byte of an address, "high(" or "low(" around the name. Numbers of constants are pieces of
// the value chosen by the part selector and the pending offset, so one text serves the bytes
// of 8-, 16- and 32-bit operands alike.
#include "codegen/operand.h"

#include "codegen/emitcodes.h"

namespace cg05 {

using emitcode::code;
using emitcode::kLd;
using emitcode::kSt;

namespace {

// Offsets of X-indexed operands a multi-byte row may still add to (three more bytes).
constexpr std::int32_t kIndexLimit = 250;

std::string withoffset(const std::string& name, std::int32_t offset) {
  if (offset == 0) return name;
  return name + (offset > 0 ? "+" : "") + std::to_string(offset);
}

}  // namespace

OperandDesc constantdesc(std::uint8_t sizeclass, std::int32_t value) {
  OperandDesc d;
  d.classword = sizeclass;
  d.offset = value;
  return d;
}

OperandDesc memorydesc(std::uint8_t sizeclass, std::string name, std::int32_t offset, bool zeropage) {
  OperandDesc d;
  d.classword = sizeclass;
  d.name = std::move(name);
  d.offset = offset;
  d.level = 1;
  if (zeropage) d.flags |= kDescZeroPage;
  return d;
}

OperandDesc registerdesc(std::uint8_t sizeclass, Location loc) {
  OperandDesc d;
  d.classword = sizeclass;
  d.loc = loc;
  return d;
}

unsigned accessclass(const OperandDesc& d, bool multibyte) {
  if (d.loc & kLocPushed) return kAccFar;
  if (d.sizeclass() == kBit && d.level > 0) return kAccBit;
  if (d.level >= 2) return kAccFar;
  switch (d.loc) {
    case kLocA: case kLocXA: case kLocOffsA:
      return d.level == 0 ? kAccA : kAccFar;
    case kLocLongReg:
      return kAccA;
    case kLocX: case kLocOffsX:
      if (d.level == 0) return kAccX;
      // A table's address outside page zero as the offset (`_buf,x`) is the 16-bit indexed
      // form, which the loads, stores and arithmetic have and the read-modify-write
      // instructions (clr, inc, lsl, tst...) do not: it is reached as 16-bit memory is.
      if (!d.name.empty() && !(d.flags & kDescZeroPage)) return multibyte ? kAccFar : kAccAbs16;
      return d.offset >= 0 && d.offset <= (multibyte ? kIndexLimit : 255) ? kAccIndexed : kAccFar;
    case kLocHX:
      return d.level == 0 ? kAccX : kAccPointer16;
    case kLocFrame:
      return d.level == 0 ? kAccImmediate | kAccAddr8 : kAccZeroPage;
    case kLocPushedPtr:
      return kAccFar;
    default:
      break;
  }
  bool small = (d.flags & kDescZeroPage) || (d.name.empty() && d.offset >= 0 && d.offset <= 255);
  if (d.level == 0) {
    if (d.name.empty()) return kAccImmediate;
    return kAccImmediate | (small || !multibyte ? kAccAddr8 : kAccAddr16);
  }
  if (small) return kAccZeroPage;
  return multibyte ? kAccFar : kAccAbs16;
}

int putoperand(CgContext& ctx, const OperandDesc& d, int pending, int part) {
  std::string& out = ctx.codebuf;
  std::uint8_t loc = d.register_loc();
  bool high = part == 3 || part == 6;
  if (loc == kLocLongReg) {
    usecells(ctx, kUsesLreg);
    out += withoffset(kLongRegister, pending);
    return 1;
  }
  if (d.level == 0 && loc != kLocMemory && loc != kLocFrame) {
    // A register straight after the mnemonic; the high byte of X:A is X.
    if (loc == kLocXA) out += high ? "x" : "a";
    else out += d.ina() ? "a" : "x";
    return 0;
  }
  if (d.level > 0 && d.inx()) {
    std::int32_t offset = d.offset + pending;
    if (!d.name.empty()) out += withoffset(d.name, offset);
    else if (offset != 0) out += std::to_string(offset);
    out += ",x";
    // A table's address as the offset is 16 bits unless the table is in page zero.
    if (!d.name.empty() && !(d.flags & kDescZeroPage)) return 2;
    return offset == 0 && d.name.empty() ? 0 : (offset >= 256 ? 2 : 1);
  }
  std::string name = loc == kLocFrame ? ctx.framename : d.name;
  if (d.level == 0) {
    out += "#";
    if (!name.empty()) {
      // An odd pending offset names the low byte whatever part the text selected last.
      if (high || (pending & 1)) {
        out += high && !(pending & 1) ? "high(" : "low(";
        out += withoffset(name, d.offset);
        out += ')';
        return 1;
      }
      out += withoffset(name, d.offset);
      return 1;
    }
    // A piece of the constant: its upper or lower 16 bits, then the byte the part asks for.
    auto value = static_cast<std::uint32_t>(d.offset);
    bool upper = (part == 2 || part == 6) && !(pending & 2);
    std::uint16_t piece = static_cast<std::uint16_t>(upper ? value >> 16 : value);
    if (high && !(pending & 1)) out += std::to_string(piece >> 8);
    else if ((pending & 1) || part == 0) out += std::to_string(piece & 0xFF);
    else out += std::to_string(static_cast<std::int16_t>(piece));
    return 1;
  }
  std::int32_t offset = d.offset + pending;
  if (name.empty()) {
    out += std::to_string(static_cast<std::uint32_t>(offset) & 0xFFFF);
    return offset >= 256 ? 2 : 1;
  }
  out += withoffset(name, offset);
  bool zeropage = (d.flags & kDescZeroPage) || loc == kLocFrame;
  return zeropage && offset < 256 ? 1 : 2;
}

bool loadaddr(CgContext& ctx, OperandDesc& d, unsigned regs) {
  // A 32-bit constant that a routine reads from memory lives in the constant pool.
  if (d.isconstant() && d.sizeclass() >= kLong) {
    std::uint16_t classword = d.classword;
    d = memorydesc(d.sizeclass(), longconst(ctx, static_cast<std::uint32_t>(d.offset)), 0, false);
    d.classword = classword;
  }
  if (d.level == 0) panic(ctx, "GENPUSH");
  if (d.level == 1 && d.inx()) {
    d.level = 0;
    return true;
  }
  if (!(regs & kRegX)) return false;
  --d.level;
  std::string name = d.register_loc() == kLocFrame ? ctx.framename : d.name;
  std::string address = name.empty() ? std::to_string(static_cast<std::uint32_t>(d.offset) & 0xFFFF)
                                      : withoffset(name, d.offset);
  bool zeropage = (d.flags & kDescZeroPage) || d.register_loc() == kLocFrame ||
                  (name.empty() && d.offset >= 0 && d.offset <= 255);
  if (zeropage) {
    ctx.codebuf += code(kLd) + "x #" + address + ";";
    ctx.codesize += 2;
    d.loc = kLocX;
  } else {
    usecells(ctx, kUsesH);
    ctx.codebuf += code(kLd) + "x #high(" + address + ");" + code(kSt) + "x " + std::string(kHighCell) + ";" + code(kLd) + "x #low(" + address + ");";
    ctx.codesize += 6;
    d.loc = kLocHX;
  }
  d.name.clear();
  d.offset = 0;
  return true;
}

}  // namespace cg05
