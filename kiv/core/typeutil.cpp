// Type utilities and target values: the size of a typed object, pointer depth and kind,
// and typed reads and writes of the program's data.
//
// A value in memory goes through the simulated memory; a value the target holds in its
// registers (the register storage classes) is the A register or X:A. Floating values are
// converted between the target's big-endian IEEE layout and host doubles.
#include <array>

#include "kiv/base/dataconv.h"
#include "kiv/core/debugger.h"

namespace kiv {

using D = Debugger;

namespace {

// Sizes in bytes by basic code; codes not listed are 0.
struct SizeRow {
  std::uint8_t code;
  std::uint8_t size;
};
// The zero rows for arrays, structures and unions give the same answer as a code that is not
// listed. Those sizes come from elsewhere: typesize multiplies array counts and takes a
// structure's size from its member list.
constexpr SizeRow sizetable[] = {
    {debuginfo::kTcBool, 1},
    {debuginfo::kTcSignedChar, 1},
    {debuginfo::kTcChar, 1},
    {debuginfo::kTcUChar, 1},
    {debuginfo::kTcCharField, 1},
    {debuginfo::kTcShort, 2},
    {debuginfo::kTcUShort, 2},
    {debuginfo::kTcShortField, 2},
    {debuginfo::kTcInt, 2},
    {debuginfo::kTcIntField, 2},
    {debuginfo::kTcUInt, 2},
    {debuginfo::kTcLong, 4},
    {debuginfo::kTcULong, 4},
    {debuginfo::kTcLongField, 4},
    {debuginfo::kTcFloat, 4},
    {debuginfo::kTcDouble, 8},
    {debuginfo::kTcLongDouble, 8},
    {debuginfo::kTcShortFract, 2},
    {debuginfo::kTcLongFract, 4},
    {debuginfo::kTcPointer, 2},
    {debuginfo::kTcArray, 0},
    {debuginfo::kTcStruct, 0},
    {debuginfo::kTcUnion, 0},
    {debuginfo::kTcEnum, 2},
    {debuginfo::kTcCharEnum, 1},
    {debuginfo::kTcShortEnum, 2},
    {debuginfo::kTcIntEnum, 2},
    {debuginfo::kTcLongEnum, 4},
};

// A result of 0 means that no size is known from the code alone, and typesize passes it on as a
// size of 0.
std::uint32_t basicsize(std::uint32_t code) {
  for (const SizeRow& r : sizetable)
    if (r.code == code) return r.size;
  return 0;
}

// Register classes: the value is in A or X:A.
bool inregister(std::uint8_t cls) { return debuginfo::inregisters(cls); }

// The low byte of deriv is the field's width and the next byte its lowest bit, counted from the
// least significant end. With deriv 0x0203 the width is 3 and the position 2, so a value of 0x1C
// gives 7. The result is not sign-extended.
std::int32_t extractfield(std::uint32_t value, std::uint32_t deriv) {
  std::uint32_t width = deriv & 0xFF, position = deriv >> 8 & 0xFF;
  // Shifting a 32-bit value by 32 or more is undefined in C++, so full widths and large positions
  // are handled apart.
  std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  return static_cast<std::int32_t>((position >= 32 ? 0 : value >> position) & mask);
}

// The inverse of extractfield: it replaces the field's bits and keeps the others. With deriv
// 0x0203 the mask is 0x1C, so storing 0 in 0xFF gives 0xE3. Value bits beyond the width are
// dropped.
std::uint32_t insertfield(std::uint32_t old, std::uint32_t value, std::uint32_t deriv) {
  std::uint32_t width = deriv & 0xFF, position = deriv >> 8 & 0xFF;
  if (position >= 32) return old;
  std::uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << position;
  return (old & ~mask) | (value << position & mask);
}

}  // namespace

// The pointer's size depends on two bits of its derivation word: 0x1000 gives 1 byte, 0x3000 gives
// 4, and both other settings give 2.
std::uint32_t D::ptrsize(std::uint32_t word) {
  std::uint32_t kind = word & 0x3000;
  return kind == 0x1000 ? 1 : kind == 0x3000 ? 4 : 2;
}

// Walks the derivations from the outermost inwards, using up one word of derivs for each array
// level. An array of 10 ints is 10 * 2 = 20 bytes; an array of 3 pointers with words 3 and 0x3000
// is 3 * 4 = 12. The result is 0 for functions, for unknown codes and for structures without a
// member list.
std::uint32_t D::typesize(std::uint32_t type, const std::uint32_t* derivs, std::size_t nderivs,
                          const MemberList* members) {
  std::uint32_t code = type & 0xFF;
  // The derivation words of the fields start after a bit-field or bit word.
  std::size_t word = (debuginfo::isbitfield(code) || code == debuginfo::kTcBool) ? 1 : 0;
  // The factor has 64 bits so that an overflow can be seen: it is at most 0xFFFFFFFF before each
  // multiplication by a 32-bit count, so the product cannot wrap before the check.
  std::uint64_t factor = 1;
  for (int fields = 0; fields < debuginfo::kMaxDerivations; ++fields, type = debuginfo::derivedfrom(type)) {
    // A missing derivation word counts as 0, which makes an array's size 0 and a pointer's size 2.
    std::uint32_t w = word < nderivs ? derivs[word] : 0;
    switch (debuginfo::topderivation(type)) {
      case debuginfo::kDvArray:
        factor *= w;
        ++word;
        if (factor > 0xFFFFFFFFu) return 0;
        // This continues the for loop with the next derivation; a break would only leave the
        // switch and reach the break below it, ending the walk.
        continue;
      case debuginfo::kDvPointer:
        // A pointer ends the walk, because what it points to does not affect its size.
        return static_cast<std::uint32_t>(factor * ptrsize(w));
      case debuginfo::kDvFunction:
        return 0;
      default:
        break;
    }
    break;
  }
  std::uint32_t base = (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion) ? (members ? members->size : 0) : basicsize(code);
  std::uint64_t size = factor * base;
  return size > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(size);
}

// Counts only the unbroken run of pointers on the outside: a pointer to an array of pointers has
// depth 1.
int D::ptrdepth(std::uint32_t type) {
  int depth = 0;
  for (; debuginfo::topderivation(type) == debuginfo::kDvPointer && depth < debuginfo::kMaxDerivations; type = debuginfo::derivedfrom(type)) ++depth;
  return depth;
}

// Looks at the basic code alone and ignores derivations, so a pointer to an unsigned int also
// answers true.
bool D::isunsignedtype(std::uint32_t type) {
  std::uint32_t code = type & 0xFF;
  return code == debuginfo::kTcUChar || code == debuginfo::kTcUShort || code == debuginfo::kTcUInt || code == debuginfo::kTcULong;
}

bool D::isstringtype(std::uint32_t type) {
  std::uint32_t top = debuginfo::topderivation(type);
  if (top != debuginfo::kDvPointer && top != debuginfo::kDvArray) return false;
  // One level is removed and the whole remainder is compared, not just its low byte, so a second
  // pointer or array level, held above the basic code, makes the test fail.
  return debuginfo::derivedfrom(type) <= 10;
}

// The code must be a bare basic code: unlike writevar, this neither masks it nor looks for a
// pointer derivation, so a pointer has to arrive as kTcPointer. Floating codes fill real, the
// others integer; an unhandled code returns the initial value.
D::TargetValue D::readvar(std::uint16_t address, std::uint32_t deriv, std::uint8_t cls, std::uint32_t code) {
  using namespace debuginfo;
  TargetValue v;
  TargetMemory& m = core.mem;
  bool reg = inregister(cls);
  switch (code) {
    case kTcBool: {
      bool fromreg = reg || cls == kScRegisterArgument;
      std::uint8_t byte = fromreg ? core.regs.a : m.peekbyte(address);
      bool whole = cls == kScRegister || cls == kScRegisterArgument || cls == kScLastArgument || cls == kScFrameLastArgument ||
                   cls == kScLastRegArgument || cls == kScFramelessArgument || cls == kScWholeArgument;
      // For the classes listed above, the byte is returned as it is, not reduced to 0 or 1.
      // Otherwise deriv selects a bit within the byte: 10 selects bit 2.
      v.integer = whole ? byte : (byte >> (deriv % 32 % 8)) & 1;
      break;
    }
    case kTcSignedChar: case kTcChar: case kTcUChar: case kTcCharField: case kTcCharEnum: {
      // An enumeration member has no storage: its address is the constant itself, so memory is not
      // read.
      std::uint8_t byte = reg ? core.regs.a : cls == kScEnumMember ? static_cast<std::uint8_t>(address) : m.peekbyte(address);
      // Sign extension comes first and is undone for the unsigned code: 0xFF becomes -1, then 255
      // for kTcUChar. A bit-field is taken from the raw byte instead.
      v.integer = static_cast<std::int8_t>(byte);
      if (code == kTcUChar) v.integer &= 0xFF;
      if (code == kTcCharField) v.integer = extractfield(byte, deriv);
      break;
    }
    // A plain enumeration (kTcEnum) is as wide as an int: the size table gives it 2 bytes.
    case kTcShort: case kTcUShort: case kTcShortField: case kTcShortFract: case kTcShortEnum: case kTcInt: case kTcIntField: case kTcUInt: case kTcEnum: case kTcIntEnum: {
      std::uint16_t word = reg ? getxa(core) : cls == kScEnumMember ? address : m.peekword(address);
      v.integer = static_cast<std::int16_t>(word);
      if (code == kTcUShort || code == kTcUInt) v.integer &= 0xFFFF;
      if (code == kTcShortField || code == kTcIntField) v.integer = extractfield(word, deriv);
      break;
    }
    case kTcLong: case kTcULong: case kTcLongField: case kTcLongFract: case kTcLongEnum: {
      std::uint32_t word = reg ? getxa(core) : cls == kScEnumMember ? address : m.peeklong(address);
      // The cast makes kTcULong signed as well: 0xFFFFFFFF becomes -1. Values::putvalue casts back
      // to 32 unsigned bits before printing.
      v.integer = static_cast<std::int32_t>(word);
      if (code == kTcLongField) v.integer = extractfield(word, deriv);
      break;
    }
    case kTcFloat: {
      std::array<std::uint8_t, 4> b{};
      std::uint32_t word = reg ? getxa(core) : m.peeklong(address);
      // Puts the most significant byte first, as the target layout needs: 0x3F800000 becomes 3F 80
      // 00 00, which is 1.0.
      for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
      v.real = tgttodbl(b, false);
      break;
    }
    case kTcDouble: case kTcLongDouble: {
      std::array<std::uint8_t, 8> b{};
      // The cast wraps each address at 16 bits, so a double at 0xFFFC continues at 0x0000.
      for (std::size_t i = 0; i < 8; ++i) b[i] = m.peekbyte(static_cast<std::uint16_t>(address + i));
      v.real = tgttodbl(b, true);
      break;
    }
    case kTcPointer:
      v.integer = static_cast<std::int32_t>(getptrval(core, cls, address, deriv));
      break;
    default:
      break;
  }
  return v;
}

void D::writevar(const TargetValue& value, std::uint16_t address, std::uint32_t code, std::uint8_t cls,
                 std::uint32_t deriv) {
  using namespace debuginfo;
  TargetMemory& m = core.mem;
  bool reg = inregister(cls);
  auto n = static_cast<std::uint32_t>(value.integer);
  // This must come before the switch, whose low byte would otherwise select the type pointed to: a
  // pointer to char would be written as a single byte.
  if (topderivation(code) == kDvPointer) code = kTcPointer;
  switch (code & 0xFF) {
    case kTcBool: {
      std::uint8_t bit = static_cast<std::uint8_t>(1u << (deriv % 32 % 8));
      std::uint8_t byte = reg ? core.regs.a : m.peekbyte(address);
      // Only the lowest bit of n counts, and the other seven bits of the byte are kept.
      byte = (n & 1) ? byte | bit : byte & ~bit;
      if (reg) core.regs.a = byte; else m.pokebyte(address, byte);
      break;
    }
    case kTcSignedChar: case kTcChar: case kTcUChar: case kTcCharField: case kTcCharEnum:
      if (reg) setretval(core, static_cast<std::uint16_t>(n & 0xFF), static_cast<int>(code));
      else m.pokebyte(address, static_cast<std::uint8_t>(code == kTcCharField ? insertfield(m.peekbyte(address), n, deriv) : n));
      break;
    case kTcShort: case kTcUShort: case kTcShortField: case kTcShortEnum: case kTcInt: case kTcIntField: case kTcUInt: case kTcEnum: case kTcIntEnum:
      if (reg) setretval(core, static_cast<std::uint16_t>(n), static_cast<int>(code));
      else m.pokeword(address, static_cast<std::uint16_t>(code == kTcShortField || code == kTcIntField ? insertfield(m.peekword(address), n, deriv) : n));
      break;
    case kTcLong: case kTcULong: case kTcLongField: case kTcLongEnum:
      if (reg) setretval(core, static_cast<std::uint16_t>(n), static_cast<int>(code));
      else m.pokelong(address, code == kTcLongField ? insertfield(m.peeklong(address), n, deriv) : n);
      break;
    case kTcFloat: {
      std::array<std::uint8_t, 4> b{};
      // The inner cast rounds to single precision before the conversion to four bytes.
      dbltotgt(static_cast<double>(static_cast<float>(value.real)), b, false);
      if (reg || cls == kScRegisterArgument) {
        setretval(core, static_cast<std::uint16_t>(b[2] << 8 | b[3]), kTcFloat);
      } else {
        puttgtfloat(core, address, b, false);
      }
      break;
    }
    case kTcDouble: case kTcLongDouble: {
      std::array<std::uint8_t, 8> b{};
      dbltotgt(value.real, b, true);
      puttgtfloat(core, address, b, true);
      break;
    }
    case kTcPointer:
      putptrval(core, cls, address, n, deriv);
      break;
    default:
      break;
  }
}

}  // namespace kiv
