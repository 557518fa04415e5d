// The 68HC05 instruction set as one table: one row per opcode and per alias mnemonic.
//
// A row gives the opcode byte, the mnemonic, the mode byte (high nibble: operand class,
// which is also the RegCode of the register acted on; low nibble: addressing mode), the
// cycles (high nibble: older 6805 core, low nibble: 68HC05) and the instruction handler.
// The same rows drive execution, disassembly and the line assembler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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

// Mnemonic indexes in list order; 0 is "???".
enum Mnemonic : std::uint8_t {
  m_none,
  m_adc, m_add, m_and, m_asl, m_asla, m_aslx, m_asr, m_asra, m_asrx, m_bcc, m_bclr, m_bcs, m_beq, m_bhcc, m_bhcs, m_bhi, m_bhs, m_bih, m_bil, m_bit, m_blo, m_bls, m_bmc, m_bmi, m_bms, m_bne, m_bpl, m_bra, m_brclr, m_brn, m_brset, m_bset, m_bsr, m_clc, m_cli, m_clr, m_clra, m_clrx, m_cmp, m_com, m_coma, m_comx, m_cpx, m_dec, m_deca, m_decx, m_eor, m_inc, m_inca, m_incx, m_jmp, m_jsr, m_lda, m_ldx, m_lsl, m_lsla, m_lslx, m_lsr, m_lsra, m_lsrx, m_mul, m_neg, m_nega, m_negx, m_nop, m_ora, m_rol, m_rola, m_rolx, m_ror, m_rora, m_rorx, m_rsp, m_rti, m_rts, m_sbc, m_sec, m_sei, m_sta, m_stop, m_stx, m_sub, m_swi, m_tax, m_tst, m_tsta, m_tstx, m_txa, m_wait,
};

// Addressing modes (low nibble of the mode byte).
enum AddrMode : std::uint8_t {
  am_inherent = 0,
  am_register = 1,
  am_direct = 2,
  am_extended = 3,
  am_immediate = 4,
  am_relative = 5,
  am_bit = 6,
  am_bitbranch = 7,
  am_indexed = 8,
  am_indexed8 = 9,
  am_indexed16 = 10,
};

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
