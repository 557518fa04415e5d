// The simulator's view of the 68HC05 instruction set: one row per opcode and per alias mnemonic.
//
// A row gives the opcode byte, the mnemonic, the mode byte (high nibble: operand class,
// which is also the RegCode of the register acted on; low nibble: addressing mode), the
// cycles (high nibble: older 6805 core, low nibble: 68HC05) and the instruction handler.
// The same rows drive execution, disassembly and the line assembler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "isa/hc05.h"

namespace kiv {

class Core;

using OpHandler = void (*)(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);

struct OpcodeRow {
  std::uint8_t opcode;
  std::uint8_t mnemonic;  // index into the mnemonic list, 1..89
  std::uint8_t mode;
  std::uint8_t cycles;
  OpHandler handler;
};

// Mnemonic numbers and addressing modes (the low nibble of the mode byte) are the instruction
// set's.
using isa::AddrMode;
using isa::Mnemonic;
using enum isa::AddrMode;
using enum isa::Mnemonic;

// Operand classes (high nibble of the mode byte).
enum OperandClass : std::uint8_t { oc_none = 0x00, oc_a = 0x10, oc_x = 0x20, oc_memory = 0x60 };

std::span<const OpcodeRow> opcoderows();
// The first row of an opcode byte, or null when the byte is illegal.
const OpcodeRow* findopcode(std::uint8_t opcode);
// The first row of a mnemonic with that addressing mode (any mode for 0), or null.
const OpcodeRow* findopmode(int mnemonic, int mode);
// The index of a mnemonic written exactly (lower case), 0 when none.
int findmnem(std::string_view name);
// The text of a mnemonic index; "???" for 0 and out-of-range indexes.
std::string_view mnemtext(int index);

}  // namespace kiv
