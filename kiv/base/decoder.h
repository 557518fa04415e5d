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
// The routines behind `step`, one per opcode byte (semantics.cpp); `code`, when not null,
// holds the instruction's bytes from the opcode (`TargetMemory::fetchbytes`).
using StepRoutine = std::uint16_t (*)(Core& c, std::uint16_t address, const std::uint8_t* code);
extern const std::array<StepRoutine, 256> steproutines;
// The cycles of each opcode byte (0 for an illegal one, and only for one), as `step` adds
// them to `.time`. The routine of an illegal opcode asks the source-level loop to look
// (`Core::look`).
extern const std::array<std::uint8_t, 256> stepcycles;
// `step` in line, for the run loops that execute an instruction at every turn; `opcode`
// takes the opcode byte executed. The instruction's bytes come from one lookup of their page
// where they can (`TargetMemory::fetchbytes`), else one by one.
inline std::uint16_t stepinline(Core& c, std::uint8_t& opcode) {
  const std::uint16_t address = c.regs.pc;
  const std::uint8_t* code = c.mem.fetchbytes(address);
  opcode = code ? *code : c.mem.peekbyte(address);
  c.accesshit = 0;
  c.lastdatahit = nullptr;  // a hit belongs to the instruction that made it
  return steproutines[opcode](c, address, code);
}
// `stepinline` that hands the instruction's address and opcode to `before` ahead of its
// routine (the source-level loop counts the instruction in its line profile there).
template <typename Before>
inline std::uint16_t stepinline(Core& c, Before&& before) {
  const std::uint16_t address = c.regs.pc;
  const std::uint8_t* code = c.mem.fetchbytes(address);
  const std::uint8_t opcode = code ? *code : c.mem.peekbyte(address);
  before(address, opcode);
  c.accesshit = 0;
  c.lastdatahit = nullptr;
  return steproutines[opcode](c, address, code);
}
// `step` where the instruction's bytes are read one by one; out of line, so that `step`
// calls nothing before its routine on the usual way.
std::uint16_t stepbytes(Core& c);
inline std::uint16_t stepinline(Core& c) {
  const std::uint16_t address = c.regs.pc;
  const std::uint8_t* code = c.mem.fetchbytes(address);
  if (!code) [[unlikely]]
    return stepbytes(c);
  c.accesshit = 0;
  c.lastdatahit = nullptr;
  return steproutines[*code](c, address, code);
}

// The operand of an instruction: its effective address, and the offset of indexed modes.
struct Operand {
  std::uint16_t ea = 0;
  std::uint16_t offset = 0;
};

// Reads the operand bytes at `cursor` (which moves past them) for the addressing mode of the
// mode byte; direct and extended addresses also go into the bit-operand cell. With `code`,
// the bytes fetched from the opcode at `address` on (`TargetMemory::fetchbytes`), they are
// taken from there.
inline Operand decodeoperand(Core& c, std::uint8_t mode, std::uint16_t& cursor,
                             const std::uint8_t* code = nullptr, std::uint16_t address = 0) {
  auto byte = [&]() -> std::uint8_t {
    if (code) return code[static_cast<std::uint16_t>(cursor++ - address)];
    return c.mem.peekbyte(cursor++);
  };
  auto word = [&]() {
    std::uint16_t w;
    if (code) {
      const std::uint8_t* at = code + static_cast<std::uint16_t>(cursor - address);
      w = static_cast<std::uint16_t>(at[0] << 8 | at[1]);
    } else {
      w = c.mem.peekword(cursor);
    }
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
