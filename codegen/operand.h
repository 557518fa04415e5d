// Operands as the code templates see them: where an evaluated value lives (memory, a
// register, a register pair, the long register, a frame slot), how many pointers lead to it,
// and the access class that row selection tests. `putoperand` prints one into the code
// buffer the way an instruction addresses it; `loadaddr` is the template language's '&' step,
// which brings an operand's address into X for the run-time routines.
//
// The evaluation of whole expression trees into these descriptors is left to the statement
// level; this file only describes, classifies and prints them.
#pragma once

#include <cstdint>
#include <string>

#include "codegen/context.h"

namespace cg05 {

// Location kinds of an operand; kLocPushed marks a value saved to a frame temporary.
enum Location : std::uint8_t {
  kLocMemory = 0, kLocA = 8, kLocX = 9, kLocXA = 10, kLocLongReg = 11, kLocHX = 12,
  kLocOffsX = 13, kLocOffsA = 14, kLocFrame = 18, kLocPushedPtr = 19,
};
inline constexpr std::uint8_t kLocPushed = 0x20;

// Descriptor flags.
enum DescFlag : std::uint16_t {
  kDescZeroPage = 0x02, kDescEeprom = 0x04, kDescRegLocal = 0x08, kDescVolatile = 0x80, kDescPool = 0x100,
  // A 16-bit value in registers just widened from an unsigned or a signed byte: its low byte
  // in A says all (a comparison with a byte constant looks at A alone).
  kDescZeroExtended = 0x200, kDescSignExtended = 0x400,
};

// Node flags of an evaluated operand.
enum NodeFlag : std::uint16_t { kNodeComputed = 0x0800, kNodeKept = 0x1000, kNodeCarryTest = 0x2000, kNodeCCValid = 0x4000 };

// The register word.
enum RegBit : unsigned {
  kRegA = 0x0001, kRegX = 0x0002, kRegLong = 0x0010, kRegMultiByte = 0x0080, kRegNoValue = 0x0200,
};

// Access classes (bits of a demand and of a constraint's class set).
enum Access : unsigned {
  kAccFar = 0x0001, kAccAbs16 = 0x0002, kAccImmediate = 0x0004, kAccIndexed = 0x0008, kAccX = 0x0010,
  kAccAddr16 = 0x0040, kAccA = 0x0080, kAccZeroPage = 0x0100, kAccBit = 0x0800, kAccPointer16 = 0x2000,
  kAccAddr8 = 0x4000,
};

struct OperandDesc {
  std::uint16_t classword = 0;  // size class, bit position << 4, bit width << 10
  std::uint16_t flags = 0;      // DescFlag
  std::int32_t offset = 0;      // added to the name, or the value of a constant
  std::string name;             // assembly name of the base address, as emit spells it
  std::uint8_t loc = kLocMemory;
  std::uint8_t level = 0;       // 0 a value; 1 the value is in memory at the address; 2+ further pointers
  std::uint16_t nodeflags = 0;  // NodeFlag
  std::uint8_t sizeclass() const { return classword & 0x0F; }
  std::uint8_t register_loc() const { return loc & ~kLocPushed; }
  // A constant as row selection sees it: a number without location, name or address level.
  bool isconstant() const { return loc == kLocMemory && level == 0 && name.empty() && sizeclass() <= kULong; }
  // An immediate operand: a number, or the address of a named object or of a frame place.
  bool isimmediate() const {
    return isconstant() || (level == 0 && ((loc == kLocMemory && !name.empty()) || loc == kLocFrame));
  }
  bool inx() const { return loc == kLocX || loc == kLocHX || loc == kLocOffsX; }
  bool ina() const { return loc == kLocA || loc == kLocOffsA; }
};

// Constructors for the common shapes.
OperandDesc constantdesc(std::uint8_t sizeclass, std::int32_t value);
OperandDesc memorydesc(std::uint8_t sizeclass, std::string name, std::int32_t offset, bool zeropage);
OperandDesc registerdesc(std::uint8_t sizeclass, Location loc);

// The access class of an evaluated operand in a one-byte or a multi-byte row.
unsigned accessclass(const OperandDesc& desc, bool multibyte);

// Prints `desc` at the pending offset with the part selector (0 low byte, 1 whole, 2 upper 16
// bits, 3 high byte, 6 high byte of the upper 16 bits) into the code buffer; returns the bytes
// the operand adds to the instruction's size.
int putoperand(CgContext& ctx, const OperandDesc& desc, int pending, int part);

// The '&' step: the operand's address into X (a page-zero address) or into c_h:X. False when
// X is busy; the panic "GENPUSH" for an operand that is no memory.
bool loadaddr(CgContext& ctx, OperandDesc& desc, unsigned regs);

}  // namespace cg05
