// The line assembler: labels, operand forms and opcode selection.
#include "kiv/base/lineasm.h"

#include "kiv/base/messages.h"
#include "kiv/base/opcodes.h"
#include "kiv/base/qexpr.h"

namespace kiv {
namespace {

// Names of the line: at most 63 characters.
constexpr std::size_t kNameSize = 64;

bool isnamestart(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

// Skips blanks; true and consumes when the next character is `ch`.
bool take(Core& c, char ch) {
  c.cursor = skipblanks(c.cursor);
  if (*c.cursor != ch) return false;
  ++c.cursor;
  return true;
}

// bits = bit "," ["<"] address ["," target]
std::int32_t bitform(Core& c, const OpcodeRow& row, std::uint16_t address) {
  // The range checks and the branch target come before the first store, so a refused line leaves
  // target memory as it was.
  std::int32_t bit = qexpr(c);
  if (bit < 0 || bit > 7) return c.errmsg(msgvaluetoolarge);
  if (!take(c, ',')) return c.errmsg(msgsyntax);
  // The '<' is optional here, because the address must fit one byte with or without it.
  take(c, '<');
  std::int32_t direct = qexpr(c);
  if (direct < 0 || direct > 255) return c.errmsg(msgvaluetoolarge);
  bool branch = (row.mode & 0x0F) == am_bitbranch;
  std::int64_t offset = 0;
  if (branch) {
    if (!take(c, ',')) return c.errmsg(msgsyntax);
    // The offset counts from the end of the three-byte instruction: at 0x100 a target of 0x110
    // gives 13. The 64-bit type keeps the subtraction from overflowing.
    offset = std::int64_t{qexpr(c)} - address - 3;
    if (offset < -128 || offset > 127) return c.errmsg(msgoffsettoolarge);
  }
  // The bit number goes into bits 1 to 3 of the opcode, which the mask clears first: a row opcode
  // of 0x10 with bit 3 stores 0x16.
  c.mem.pokebyte(address, static_cast<std::uint8_t>((row.opcode & 0xF1) + 2 * bit));
  c.mem.pokebyte(static_cast<std::uint16_t>(address + 1), static_cast<std::uint8_t>(direct));
  if (!branch) return 2;
  c.mem.pokebyte(static_cast<std::uint16_t>(address + 2), static_cast<std::uint8_t>(offset));
  return 3;
}

// operand = "#" value | "<" value | value ["," "x"]
std::int32_t memoryform(Core& c, const OpcodeRow& first, std::uint16_t address) {
  int mode;
  int bytes;
  std::int32_t value;
  if (take(c, '#')) {
    mode = am_immediate;
    value = qexpr(c);
    // The high mode nibble of the mnemonic's first row sets the immediate width: two bytes above
    // 0x30, otherwise one.
    bytes = (first.mode & 0xF0) > 0x30 ? 2 : 1;
    if (bytes == 1) {
      // The test sees the low 16 bits as signed, so a byte may be written as -128 to 255, and
      // 0xFF80 passes as -128.
      auto v16 = static_cast<std::int16_t>(value);
      if (v16 < -128 || v16 > 255) return c.errmsg(msgvaluetoolarge);
    }
  } else if (take(c, '<')) {
    mode = am_direct;
    value = qexpr(c);
    if (static_cast<std::uint16_t>(value) > 255) return c.errmsg(msgvaluetoolarge);
    bytes = 1;
  } else {
    value = qexpr(c);
    auto v16 = static_cast<std::uint16_t>(value);
    if (take(c, ',')) {
      c.cursor = skipblanks(c.cursor);
      if (*c.cursor != 'x' || *skipblanks(c.cursor + 1) != '\0') return c.errmsg(msgbadindex);
      ++c.cursor;
      // The offset picks the mode and with it the length: 0,x has no operand byte, 0x20,x one and
      // 0x1234,x two.
      mode = v16 == 0 ? am_indexed : v16 < 256 ? am_indexed8 : am_indexed16;
    } else {
      mode = v16 < 256 ? am_direct : am_extended;
    }
    bytes = mode == am_indexed ? 0 : mode == am_extended || mode == am_indexed16 ? 2 : 1;
  }
  // A mnemonic without a row for the chosen mode is refused; no wider mode is tried in its place.
  const OpcodeRow* row = findopmode(first.mnemonic, mode);
  if (!row) return c.errmsg(msgbadmode);
  c.mem.pokebyte(address, row->opcode);
  auto at = static_cast<std::uint16_t>(address + 1);
  if (bytes == 1) c.mem.pokebyte(at, static_cast<std::uint8_t>(value));
  if (bytes == 2) c.mem.pokeword(at, static_cast<std::uint16_t>(value));
  return 1 + bytes;
}

}  // namespace

// line = { name ":" } (mnemonic [operand] | expression)
std::int32_t asmline(Core& c, std::uint16_t address) {
  c.cursor = skipblanks(c.cursor);
  if (!isnamestart(*c.cursor)) return qexpr(c);
  std::string name;
  for (;;) {
    if (readname(c, name, kNameSize) == 1 && name.size() != 1) return 1;
    if (!take(c, ':')) break;
    // Several labels may share the address. Each is defined as soon as it is read and stays
    // defined even if the instruction after it is refused.
    c.syms.defsym(name, address);
    c.cursor = skipblanks(c.cursor);
    if (*c.cursor == '\0') return 0;
  }
  int mnemonic = findmnem(name);
  const OpcodeRow* first = mnemonic ? findopmode(mnemonic, 0) : nullptr;
  if (!first) return c.errmsg(msgillegalinstr);
  switch (first->mode & 0x0F) {
    case am_inherent:
    case am_register:
      c.mem.pokebyte(address, first->opcode);
      return 1;
    case am_relative: {
      // The offset counts from the end of the two-byte instruction: at 0x200 a branch to itself
      // gives -2, stored as 0xFE.
      std::int64_t offset = std::int64_t{qexpr(c)} - address - 2;
      if (offset < -128 || offset > 127) return c.errmsg(msgoffsettoolarge);
      c.mem.pokebyte(address, first->opcode);
      c.mem.pokebyte(static_cast<std::uint16_t>(address + 1), static_cast<std::uint8_t>(offset));
      return 2;
    }
    case am_bit:
    case am_bitbranch: return bitform(c, *first, address);
    default: return memoryform(c, *first, address);
  }
}

}  // namespace kiv
