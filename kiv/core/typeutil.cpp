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
constexpr SizeRow sizetable[] = {
    {1, 1},  {8, 1},  {9, 1},  {10, 1}, {11, 1}, {16, 2}, {17, 2}, {18, 2}, {24, 2}, {25, 2},
    {26, 2}, {32, 4}, {33, 4}, {34, 4}, {40, 4}, {41, 8}, {42, 8}, {44, 2}, {45, 4}, {64, 2},
    {65, 0}, {72, 0}, {73, 0}, {74, 2}, {75, 1}, {76, 2}, {77, 2}, {78, 4},
};

std::uint32_t basicsize(std::uint32_t code) {
  for (const SizeRow& r : sizetable)
    if (r.code == code) return r.size;
  return 0;
}

// Register classes: the value is in A or X:A.
bool inregister(std::uint8_t cls) {
  switch (cls) {
    case 4: case 7: case 15: case 20: case 21: case 22: case 23: case 24: return true;
    default: return false;
  }
}

std::int32_t extractfield(std::uint32_t value, std::uint32_t deriv) {
  std::uint32_t width = deriv & 0xFF, position = deriv >> 8 & 0xFF;
  std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  return static_cast<std::int32_t>((position >= 32 ? 0 : value >> position) & mask);
}

std::uint32_t insertfield(std::uint32_t old, std::uint32_t value, std::uint32_t deriv) {
  std::uint32_t width = deriv & 0xFF, position = deriv >> 8 & 0xFF;
  if (position >= 32) return old;
  std::uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << position;
  return (old & ~mask) | (value << position & mask);
}

}  // namespace

std::uint32_t D::ptrsize(std::uint32_t word) {
  std::uint32_t kind = word & 0x3000;
  return kind == 0x1000 ? 1 : kind == 0x3000 ? 4 : 2;
}

std::uint32_t D::typesize(std::uint32_t type, const std::uint32_t* derivs, std::size_t nderivs,
                          const MemberList* members) {
  std::uint32_t code = type & 0xFF;
  // The derivation words of the fields start after a bit-field or bit word.
  std::size_t word = (isbitfield(code) || code == tcbool) ? 1 : 0;
  std::uint64_t factor = 1;
  for (int fields = 0; fields < maxderivations; ++fields, type = derivedfrom(type)) {
    std::uint32_t w = word < nderivs ? derivs[word] : 0;
    switch (topderivation(type)) {
      case dvarray:
        factor *= w;
        ++word;
        if (factor > 0xFFFFFFFFu) return 0;
        continue;
      case dvpointer:
        return static_cast<std::uint32_t>(factor * ptrsize(w));
      case dvfunction:
        return 0;
      default:
        break;
    }
    break;
  }
  std::uint32_t base = (code == tcstruct || code == tcunion) ? (members ? members->size : 0) : basicsize(code);
  std::uint64_t size = factor * base;
  return size > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(size);
}

int D::ptrdepth(std::uint32_t type) {
  int depth = 0;
  for (; topderivation(type) == dvpointer && depth < maxderivations; type = derivedfrom(type)) ++depth;
  return depth;
}

bool D::isunsignedtype(std::uint32_t type) {
  std::uint32_t code = type & 0xFF;
  return code == 10 || code == 17 || code == 26 || code == 33;
}

bool D::isstringtype(std::uint32_t type) {
  std::uint32_t top = topderivation(type);
  if (top != dvpointer && top != dvarray) return false;
  return derivedfrom(type) <= 10;
}

D::TargetValue D::readvar(std::uint16_t address, std::uint32_t deriv, std::uint8_t cls, std::uint32_t code) {
  TargetValue v;
  TargetMemory& m = core.mem;
  bool reg = inregister(cls);
  switch (code) {
    case 1: {
      bool fromreg = reg || cls == 5;
      std::uint8_t byte = fromreg ? core.regs.a : m.peekbyte(address);
      bool whole = cls == 4 || cls == 5 || cls == 7 || cls == 15 || cls == 22 || cls == 23 || cls == 24;
      v.integer = whole ? byte : (byte >> (deriv % 32 % 8)) & 1;
      break;
    }
    case 8: case 9: case 10: case 11: case 75: {
      std::uint8_t byte = reg ? core.regs.a : cls == 12 ? static_cast<std::uint8_t>(address) : m.peekbyte(address);
      v.integer = static_cast<std::int8_t>(byte);
      if (code == 10) v.integer &= 0xFF;
      if (code == 11) v.integer = extractfield(byte, deriv);
      break;
    }
    case 16: case 17: case 18: case 44: case 76: case 24: case 25: case 26: case 77: {
      std::uint16_t word = reg ? getxa(core) : cls == 12 ? address : m.peekword(address);
      v.integer = static_cast<std::int16_t>(word);
      if (code == 17 || code == 26) v.integer &= 0xFFFF;
      if (code == 18 || code == 25) v.integer = extractfield(word, deriv);
      break;
    }
    case 32: case 33: case 34: case 45: case 78: {
      std::uint32_t word = reg ? getxa(core) : cls == 12 ? address : m.peeklong(address);
      v.integer = static_cast<std::int32_t>(word);
      if (code == 34) v.integer = extractfield(word, deriv);
      break;
    }
    case 40: {
      std::array<std::uint8_t, 4> b{};
      std::uint32_t word = reg ? getxa(core) : m.peeklong(address);
      for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
      v.real = tgttodbl(b, false);
      break;
    }
    case 41: case 42: {
      std::array<std::uint8_t, 8> b{};
      for (std::size_t i = 0; i < 8; ++i) b[i] = m.peekbyte(static_cast<std::uint16_t>(address + i));
      v.real = tgttodbl(b, true);
      break;
    }
    case 64:
      v.integer = static_cast<std::int32_t>(getptrval(core, cls, address, deriv));
      break;
    default:
      break;
  }
  return v;
}

void D::writevar(const TargetValue& value, std::uint16_t address, std::uint32_t code, std::uint8_t cls,
                 std::uint32_t deriv) {
  TargetMemory& m = core.mem;
  bool reg = inregister(cls);
  auto n = static_cast<std::uint32_t>(value.integer);
  if (topderivation(code) == dvpointer) code = 64;
  switch (code & 0xFF) {
    case 1: {
      std::uint8_t bit = static_cast<std::uint8_t>(1u << (deriv % 32 % 8));
      std::uint8_t byte = reg ? core.regs.a : m.peekbyte(address);
      byte = (n & 1) ? byte | bit : byte & ~bit;
      if (reg) core.regs.a = byte; else m.pokebyte(address, byte);
      break;
    }
    case 8: case 9: case 10: case 11: case 75:
      if (reg) setretval(core, static_cast<std::uint16_t>(n & 0xFF), static_cast<int>(code));
      else m.pokebyte(address, static_cast<std::uint8_t>(code == 11 ? insertfield(m.peekbyte(address), n, deriv) : n));
      break;
    case 16: case 17: case 18: case 76: case 24: case 25: case 26: case 77:
      if (reg) setretval(core, static_cast<std::uint16_t>(n), static_cast<int>(code));
      else m.pokeword(address, static_cast<std::uint16_t>(code == 18 || code == 25 ? insertfield(m.peekword(address), n, deriv) : n));
      break;
    case 32: case 33: case 34: case 78:
      if (reg) setretval(core, static_cast<std::uint16_t>(n), static_cast<int>(code));
      else m.pokelong(address, code == 34 ? insertfield(m.peeklong(address), n, deriv) : n);
      break;
    case 40: {
      std::array<std::uint8_t, 4> b{};
      dbltotgt(static_cast<double>(static_cast<float>(value.real)), b, false);
      if (reg || cls == 5) {
        setretval(core, static_cast<std::uint16_t>(b[2] << 8 | b[3]), 40);
      } else {
        puttgtfloat(core, address, b, false);
      }
      break;
    }
    case 41: case 42: {
      std::array<std::uint8_t, 8> b{};
      dbltotgt(value.real, b, true);
      puttgtfloat(core, address, b, true);
      break;
    }
    case 64:
      putptrval(core, cls, address, n, deriv);
      break;
    default:
      break;
  }
}

}  // namespace kiv
