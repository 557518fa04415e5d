// Float layouts, return registers, storage classes and pointer kinds of the target.
#include "kiv/base/dataconv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "debuginfo/debuginfo.h"
#include "kiv/base/floattext.h"
#include "kiv/base/registers.h"

namespace kiv {
namespace {

using namespace debuginfo;

// A single with exponent field 255 decodes to 2^128 or more, so four-byte infinities and NaN
// patterns both come back as this value, with their sign kept.
constexpr double kLargestSingle = 3.4028234663852886e+38;

// The bits stay in place, so callers compare with 0x1000 (one byte) and 0x3000 (four bytes); the
// other two values, 0 and 0x2000, are handled as two-byte near pointers.
int pointerkind(std::uint32_t typeword) { return static_cast<int>(typeword & 0x3000); }

// A pointer of these classes is read from X:A and written nowhere: the register classes.
bool inregister(int storageclass) {
  return storageclass == kScRegister || storageclass == kScLastArgument || storageclass == kScFrameLastArgument;
}

}  // namespace

// Splits off sign and exponent, builds the mantissa from the other bytes and scales it by a power
// of two. Single 3F 80 00 00 gives field 127, exponent -7 and mantissa 128, hence 1.0. A span that
// is too short gives 0.0.
double tgttodbl(std::span<const std::uint8_t> bytes, bool isdouble) {
  std::array<std::uint8_t, 8> b{};
  std::size_t last = isdouble ? 7 : 3;
  if (bytes.size() <= last) return 0.0;
  for (std::size_t i = 0; i <= last; ++i) b[i] = bytes[i];
  // Has to come before the hidden bit is set, or four zero bytes would read as 128 * 2^-134.
  if (b[0] == 0 && b[1] == 0) return 0.0;
  bool negative = b[0] & 0x80;
  b[0] &= 0x7F;
  unsigned head = static_cast<unsigned>(b[0]) << 8 | b[1];
  int exponent;
  if (isdouble) {
    // The hidden bit has the weight 16 in byte 1, so the bias is 1023 + 4; for singles it weighs
    // 128, hence 127 + 7.
    exponent = static_cast<int>(head >> 4 & 0x7FF) - 1027;
    b[1] = static_cast<std::uint8_t>((b[1] & 0x0F) | 0x10);
  } else {
    exponent = static_cast<int>(head >> 7 & 0xFF) - 134;
    b[1] |= 0x80;
  }
  double m = 0;
  // Runs from the last byte back to byte 1, each byte weighing 1/256 of the one before it.
  for (std::size_t i = last; i >= 1; --i) m = b[i] + m / 256;
  double value = std::ldexp(m, exponent);
  if (!isdouble && value >= kLargestSingle) value = kLargestSingle;
  return negative ? -value : value;
}

void dbltotgt(double value, std::span<std::uint8_t> bytes, bool isdouble) {
  std::size_t count = isdouble ? 8 : 4;
  if (bytes.size() < count) return;
  // Clearing first lets a zero value return at once with all bytes zero; -0.0 loses its sign this
  // way.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = 0;
  if (value == 0.0) return;
  std::uint8_t sign = std::signbit(value) ? 0x80 : 0x00;
  unsigned field;
  if (!std::isfinite(value)) {
    // Infinity keeps an empty fraction; NaN gets the quiet bit.
    field = isdouble ? 0x7FF0u : 0x7F80u;
    bytes[0] = static_cast<std::uint8_t>(field >> 8 | sign);
    bytes[1] = static_cast<std::uint8_t>(field);
    if (std::isnan(value)) bytes[1] |= isdouble ? 0x08 : 0x40;
    return;
  }
  value = std::fabs(value);
  // The value is now in [0.5, 1), so the biases are one less than usual: 1.0 becomes 0.5 with e =
  // 1, and 1 + 126 gives the single field 127.
  int e = normhalf(value);
  double running;
  if (isdouble) {
    running = value * 32;
    field = static_cast<unsigned>(std::clamp(e + 1022, 0, 2047)) << 4;
  } else {
    running = value * 256;
    field = static_cast<unsigned>(std::clamp(e + 126, 0, 255)) << 7;
  }
  // Each pass takes the whole part as a byte and scales up the rest. For the single 0.1 (0.8 with
  // e = -3) that is 204.8 each time, so the result ends in CC CC CC.
  for (std::size_t i = 1; i < count; ++i) {
    double whole = std::floor(running);
    bytes[i] = static_cast<std::uint8_t>(std::clamp(whole, 0.0, 255.0));
    running = (running - whole) * 256;
  }
  bytes[0] = static_cast<std::uint8_t>(field >> 8 | sign);
  // Masks off the hidden bit and puts the low exponent bits in its place.
  bytes[1] = static_cast<std::uint8_t>((bytes[1] & (isdouble ? 0x0F : 0x7F)) | (field & 0xFF));
}

void puttgtfloat(Core& c, std::uint16_t address, std::span<const std::uint8_t> bytes,
                 bool isdouble) {
  std::size_t count = isdouble ? 8 : 4;
  if (bytes.size() < count) return;
  c.mem.pokeblock(address, bytes.data(), static_cast<std::uint16_t>(count));
}

std::string retlocname(int typecode) { return typecode < 16 ? "reg. a" : "reg. x:a"; }

std::uint16_t getxa(const Core& c) { return static_cast<std::uint16_t>(c.regs.x << 8 | c.regs.a); }

void setretval(Core& c, std::uint16_t value, int typecode) {
  c.regs.a = static_cast<std::uint8_t>(value);
  // X holds the high byte of wide results only; for narrow types and for type 75 it keeps its old
  // contents.
  if (typecode >= 16 && typecode != 75) c.regs.x = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t varaddr(const Core& c, const VarView& var, const FrameView* frames,
                      const OnVarList& onvarlist) {
  const FrameView* frame = frames;
  // Without a lookup function, or when no frame holds the name, the walk ends on null and the base
  // becomes 0.
  for (; frame; frame = frame->next)
    if (onvarlist && onvarlist(frame->level, frame->scope, var.name)) break;
  std::uint16_t base = frame ? frame->base : 0;
  bool outer = frame && frame->level == 0;
  auto own = static_cast<std::uint16_t>(var.address);
  // Yields the register contents, not an address: A alone for types below kTcShort, else X:A.
  auto inregisters = [&]() {
    return (var.typeword & 0xFF) < kTcShort ? static_cast<std::uint16_t>(c.regs.a) : getxa(c);
  };
  switch (var.storageclass) {
    case kScStatic:
    case kScExtern:
    case kScAbsolute:
    case kScEnumMember:
    case kScFrameArgument:
    case kScFrameAuto:
      return own;
    case kScRegister:
      return frame ? own : 0;
    case kScArgument:
    case kScRegisterArgument:
      return static_cast<std::uint16_t>(base + var.address + 2);
    // Autos lie below the base and arguments above it: with base 0xF0, auto 3 is at 0xED and
    // argument 1 at 0xF3.
    case kScAuto:
      return static_cast<std::uint16_t>(base - var.address);
    case kScLastArgument:
      return outer ? inregisters() : static_cast<std::uint16_t>(base + var.address);
    case kScFrameLastArgument:
      return outer ? inregisters() : own;
    default:
      return base;
  }
}

// varaddr has no case for the class assigned here, so it answers with the frame base for such a
// variable.
void fixframes(std::span<VarView> locals, std::uint32_t firstaddress, std::uint32_t lastaddress) {
  if (firstaddress != lastaddress) return;
  for (VarView& var : locals) {
    if (var.name.empty()) break;
    if (var.storageclass == kScLastArgument) var.storageclass = kScFramelessArgument;
  }
}

std::uint16_t ctxsp(const Core& c, int) { return fullsp(c); }

std::string ptrtypename(std::uint32_t typeword, bool coloured) {
  int kind = pointerkind(typeword);
  std::string word = kind == 0x1000 ? "" : kind == 0x3000 ? "@far " : "@near ";
  // The markup encloses the keyword and its blank, not the star.
  if (coloured && !word.empty()) word = "\x01\x05" + word + "\x01\x01";
  return word + "*";
}

std::uint32_t ptrmask(std::uint32_t typeword) {
  int kind = pointerkind(typeword);
  return kind == 0x1000 ? 0xFFu : kind == 0x3000 ? 0xFFFFFFFFu : 0xFFFFu;
}

std::uint32_t getptrval(Core& c, int storageclass, std::uint16_t address, std::uint32_t typeword) {
  // The storage class outranks the pointer kind: the address is ignored and even a byte pointer
  // yields all of X:A.
  if (inregister(storageclass)) return getxa(c);
  int kind = pointerkind(typeword);
  if (kind == 0x1000) return c.mem.peekbyte(address);
  if (kind == 0x3000) return c.mem.peeklong(address);
  return c.mem.peekword(address);
}

void putptrval(Core& c, int storageclass, std::uint16_t address, std::uint32_t value,
               std::uint32_t typeword) {
  if (inregister(storageclass)) return;
  int kind = pointerkind(typeword);
  // The value is cut to the pointer's width: 0x1234 stored through a byte pointer writes 0x34.
  if (kind == 0x1000)
    c.mem.pokebyte(address, static_cast<std::uint8_t>(value));
  else if (kind == 0x3000)
    c.mem.pokelong(address, value);
  else
    c.mem.pokeword(address, static_cast<std::uint16_t>(value));
}

}  // namespace kiv
