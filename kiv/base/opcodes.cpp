// The opcode table and its lookups.
//
// The rows (opcodetable.h) stand in opcode order; alias pairs stand as two rows, the
// first-named mnemonic first, so a lookup by opcode finds the name the disassembler writes.
#include "kiv/base/opcodes.h"

#include <array>

#include "kiv/base/opcodetable.h"

namespace kiv {

std::span<const OpcodeRow> opcoderows() { return opcodetable; }

const OpcodeRow* findopcode(std::uint8_t opcode) {
  std::int16_t i = opcodeindex[opcode];
  return i < 0 ? nullptr : &opcodetable[i];
}

const OpcodeRow* findopmode(int mnemonic, int mode) {
  for (const OpcodeRow& row : opcodetable)
    if (row.mnemonic == mnemonic && (mode == 0 || (row.mode & 0x0F) == mode)) return &row;
  return nullptr;
}

int findmnem(std::string_view name) { return isa::findmnemonic(name); }

std::string_view mnemtext(int index) {
  return index > 0 && index <= isa::kMnemonicCount ? isa::kMnemonicNames[index] : isa::kMnemonicNames[0];
}

}  // namespace kiv
