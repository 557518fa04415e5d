// The opcode table and its lookups.
//
// The rows (opcodetable.h) stand in opcode order; alias pairs stand as two rows, the
// first-named mnemonic first, so a lookup by opcode finds the name the disassembler writes.
#include "kiv/base/opcodes.h"

#include <array>

#include "kiv/base/opcodetable.h"

namespace kiv {
namespace {

constexpr std::string_view mnemonics[] = {
    "???",  "adc",  "add",  "and",  "asl",  "asla", "aslx",  "asr",  "asra", "asrx",
    "bcc",  "bclr", "bcs",  "beq",  "bhcc", "bhcs", "bhi",   "bhs",  "bih",  "bil",
    "bit",  "blo",  "bls",  "bmc",  "bmi",  "bms",  "bne",   "bpl",  "bra",  "brclr",
    "brn",  "brset", "bset", "bsr", "clc",  "cli",  "clr",   "clra", "clrx", "cmp",
    "com",  "coma", "comx", "cpx",  "dec",  "deca", "decx",  "eor",  "inc",  "inca",
    "incx", "jmp",  "jsr",  "lda",  "ldx",  "lsl",  "lsla",  "lslx", "lsr",  "lsra",
    "lsrx", "mul",  "neg",  "nega", "negx", "nop",  "ora",   "rol",  "rola", "rolx",
    "ror",  "rora", "rorx", "rsp",  "rti",  "rts",  "sbc",   "sec",  "sei",  "sta",
    "stop", "stx",  "sub",  "swi",  "tax",  "tst",  "tsta",  "tstx", "txa",  "wait",
};
static_assert(std::size(mnemonics) == 90, "the mnemonic list has 90 entries");
static_assert(m_wait == 89, "mnemonic indexes follow the list");

}  // namespace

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

int findmnem(std::string_view name) {
  for (int i = 1; i < static_cast<int>(std::size(mnemonics)); ++i)
    if (mnemonics[i] == name) return i;
  return 0;
}

std::string_view mnemtext(int index) {
  return index > 0 && index < static_cast<int>(std::size(mnemonics)) ? mnemonics[index]
                                                                     : mnemonics[0];
}

}  // namespace kiv
