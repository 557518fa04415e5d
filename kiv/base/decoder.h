// The decoder: disassembles and executes one instruction, driven by the opcode table.
//
// `doinstr` reads the opcode and operand bytes with the plain accessors, finds the row,
// computes the effective address by addressing mode (`decodeoperand`), writes the
// disassembly text (flag 1) and runs the row's handler (flag 2). `step` is the execute-only
// path of the run loops; it lives with the handlers (semantics.cpp), specialised per opcode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kiv/base/core.h"
#include "kiv/base/opcodes.h"

namespace kiv {

enum InstrFlags : int { dodisasm = 1, doexecute = 2 };

// The result of an illegal opcode.
constexpr std::uint16_t kIllegalInstr = 0xFFFF;
// Longest disassembly text; longer texts (long symbol names) are cut.
constexpr std::size_t kMaxDisasm = 511;

// Decodes the instruction at the address; returns its length, or 0xFFFF when illegal.
std::uint16_t doinstr(Core& c, std::uint16_t address, int flags, std::string* text = nullptr);

// Executes the instruction at PC (doinstr with flag 2).
std::uint16_t step(Core& c);
// The routines behind `step`, one per opcode byte (semantics.cpp).
using StepRoutine = std::uint16_t (*)(Core& c, std::uint16_t address);
extern const std::array<StepRoutine, 256> steproutines;
// The cycles of each opcode byte (0 for an illegal one), as `step` adds them to `.time`.
extern const std::array<std::uint8_t, 256> stepcycles;
// `step` in line, for the run loops that execute an instruction at every turn; `opcode`
// takes the opcode byte executed.
inline std::uint16_t stepinline(Core& c, std::uint8_t& opcode) {
  std::uint16_t address = c.regs.pc;
  opcode = c.mem.peekbyte(address);
  c.accesshit = 0;
  c.lastdatahit = nullptr;  // a hit belongs to the instruction that made it
  return steproutines[opcode](c, address);
}
inline std::uint16_t stepinline(Core& c) {
  std::uint8_t opcode;
  return stepinline(c, opcode);
}

// The operand of an instruction: its effective address, and the offset of indexed modes.
struct Operand {
  std::uint16_t ea = 0;
  std::uint16_t offset = 0;
};

// Reads the operand bytes at `cursor` (which moves past them) for the addressing mode of the
// mode byte; direct and extended addresses also go into the bit-operand cell.
inline Operand decodeoperand(Core& c, std::uint8_t mode, std::uint16_t& cursor) {
  auto byte = [&]() { return c.mem.peekbyte(cursor++); };
  auto word = [&]() {
    std::uint16_t w = c.mem.peekword(cursor);
    cursor = static_cast<std::uint16_t>(cursor + 2);
    return w;
  };
  auto branch = [&]() {
    auto offset = static_cast<std::int8_t>(byte());
    return Operand{static_cast<std::uint16_t>(cursor + offset), 0};
  };
  switch (mode & 0x0F) {
    case am_extended: c.bitoperand = word(); return {c.bitoperand, 0};
    case am_immediate:
      return {static_cast<std::uint16_t>((mode & 0xF0) > 0x30 ? word() : byte()), 0};
    case am_direct:
    case am_bit: c.bitoperand = byte(); return {c.bitoperand, 0};
    case am_bitbranch: c.bitoperand = byte(); return branch();
    case am_relative: return branch();
    case am_indexed: return {c.regs.x, 0};
    case am_indexed8: {
      std::uint16_t offset = byte();
      return {static_cast<std::uint16_t>(c.regs.x + offset), offset};
    }
    case am_indexed16: {
      std::uint16_t offset = word();
      return {static_cast<std::uint16_t>(c.regs.x + offset), offset};
    }
    default: return {};
  }
}

}  // namespace kiv
