// The 68HC05 instruction set, described once: the mnemonic list, the addressing modes with their
// instruction lengths, and one row per opcode (and per alias mnemonic) of Motorola's published
// opcode map with the cycle counts of both cores.
//
// Every tool that knows instructions derives its own table shape from these rows: the assembler
// its per-mnemonic encoding rows, the simulator its per-opcode execute and disassembly rows; the
// code generator and the optimizer read mnemonics and lengths here too. Header only, constexpr,
// so each derived table is built and checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace isa {

// Mnemonic numbers: the list in alphabetical order from 1; 0 is "???", no instruction.
enum Mnemonic : std::uint8_t {
  // Zero is kept free for "no mnemonic", so findmnemonic can return it as a result that tests
  // false. No row of kInstructions carries it.
  m_none,
  // Each position must match the string at the same index of kMnemonicNames: m_bcc is 10, and
  // kMnemonicNames[10] is "bcc". A new mnemonic goes into both lists at the same place, and
  // kMnemonicCount rises by one. The numbers after it shift, so use the enumerators and not their
  // values.
  m_adc, m_add, m_and, m_asl, m_asla, m_aslx, m_asr, m_asra, m_asrx, m_bcc, m_bclr, m_bcs, m_beq,
  m_bhcc, m_bhcs, m_bhi, m_bhs, m_bih, m_bil, m_bit, m_blo, m_bls, m_bmc, m_bmi, m_bms, m_bne,
  m_bpl, m_bra, m_brclr, m_brn, m_brset, m_bset, m_bsr, m_clc, m_cli, m_clr, m_clra, m_clrx, m_cmp,
  m_com, m_coma, m_comx, m_cpx, m_dec, m_deca, m_decx, m_eor, m_inc, m_inca, m_incx, m_jmp, m_jsr,
  m_lda, m_ldx, m_lsl, m_lsla, m_lslx, m_lsr, m_lsra, m_lsrx, m_mul, m_neg, m_nega, m_negx, m_nop,
  m_ora, m_rol, m_rola, m_rolx, m_ror, m_rora, m_rorx, m_rsp, m_rti, m_rts, m_sbc, m_sec, m_sei,
  m_sta, m_stop, m_stx, m_sub, m_swi, m_tax, m_tst, m_tsta, m_tstx, m_txa, m_wait,
};
// Counts the real mnemonics without m_none, so it is also the highest valid number, and tables
// indexed by mnemonic need one element more.
inline constexpr int kMnemonicCount = 89;
// Holds only while m_wait is the last enumerator and the count is right. It does not compare the
// spelling or order of the names with the enumerators.
static_assert(m_wait == kMnemonicCount);

// One string too many fails to compile, but one too few would leave an empty view at the end, so
// change this list together with the enumeration. The strings are lower case, which is why
// findmnemonic needs lower-case input.
inline constexpr std::string_view kMnemonicNames[kMnemonicCount + 1] = {
    "???", "adc", "add", "and", "asl", "asla", "aslx", "asr", "asra", "asrx", "bcc", "bclr", "bcs",
    "beq", "bhcc", "bhcs", "bhi", "bhs", "bih", "bil", "bit", "blo", "bls", "bmc", "bmi", "bms",
    "bne", "bpl", "bra", "brclr", "brn", "brset", "bset", "bsr", "clc", "cli", "clr", "clra",
    "clrx", "cmp", "com", "coma", "comx", "cpx", "dec", "deca", "decx", "eor", "inc", "inca",
    "incx", "jmp", "jsr", "lda", "ldx", "lsl", "lsla", "lslx", "lsr", "lsra", "lsrx", "mul", "neg",
    "nega", "negx", "nop", "ora", "rol", "rola", "rolx", "ror", "rora", "rorx", "rsp", "rti",
    "rts", "sbc", "sec", "sei", "sta", "stop", "stx", "sub", "swi", "tax", "tst", "tsta", "tstx",
    "txa", "wait",
};

// Addressing modes. `am_register` is an inherent instruction that acts on A or X (nega, incx).
enum AddrMode : std::uint8_t {
  // The values are written out because they are indexes into kModeLength; a mode that is added or
  // moved needs its length at the same index.
  am_inherent = 0,
  // As long as am_inherent, one byte. The register is part of the mnemonic (nega and negx are two
  // mnemonics), while tax and txa count as inherent.
  am_register = 1,
  // One address byte follows the opcode, so the operand lies in 0x00 to 0xFF.
  am_direct = 2,
  // A full 16-bit address follows, high byte first. The read-modify-write instructions such as neg
  // and inc have no row in this mode.
  am_extended = 3,
  // The operand byte is the value itself, so there are no rows for sta, stx, jmp or jsr; opcode
  // 0xAD, in the midst of this group, is bsr.
  am_immediate = 4,
  // The signed displacement counts from the next instruction, so a target lies from 126 bytes
  // before to 129 bytes after the opcode's own address.
  am_relative = 5,
  // For example bset 3 is 0x10 + 2 * 3 = 0x16 and bclr 3 is 0x11 + 6 = 0x17. The second byte is
  // the direct address.
  am_bit = 6,        // bset/bclr n,dir: the bit number is in the opcode (base + 2 * n)
  // brset 5 is 0x00 + 10 = 0x0A. The address byte comes before the displacement, which counts from
  // the end of all three bytes.
  am_bitbranch = 7,  // brset/brclr n,dir,rel: likewise
  // X alone is the address, so no operand byte follows.
  am_indexed = 8,
  // The offset byte is unsigned and is added to X, which reaches 0x1FE at most.
  am_indexed8 = 9,
  am_indexed16 = 10,
};

// Bytes of an instruction in each addressing mode, opcode included.
inline constexpr std::uint8_t kModeLength[] = {1, 1, 2, 3, 2, 2, 2, 3, 1, 2, 3};
// The mode is used as an index with no range check, so it must be one of the enumerators:
// length(am_extended) reads element 3 and gives 3.
constexpr int length(AddrMode mode) { return kModeLength[mode]; }

// {opcode, mnemonic, addressing mode, cycles: high nibble the 6805 core, low nibble the 68HC05}.
// In opcode order; two mnemonics of one opcode (asl/lsl, bcc/bhs, bcs/blo) stand as two rows, the
// name a disassembler writes first.
struct Instruction {
  // Complete as it stands: in the bit rows the bit number is already included, so nothing is added
  // when decoding.
  std::uint8_t opcode;
  Mnemonic mnemonic;
  AddrMode mode;
  // 0xA5 means 10 cycles on the 6805 (cycles >> 4) and 5 on the 68HC05 (cycles & 15). The high
  // nibble is 0 for mul, stop and wait. A count above 15 does not fit.
  std::uint8_t cycles;
};

// Opcodes without an instruction, such as 0x31 or 0x82, have no row, so a table with 256 entries
// must fill those places itself. Because of these gaps and the alias rows, a row's index is not
// its opcode.
inline constexpr Instruction kInstructions[] = {
    {0x00, m_brset, am_bitbranch, 0xA5},
    {0x01, m_brclr, am_bitbranch, 0xA5},
    {0x02, m_brset, am_bitbranch, 0xA5},
    {0x03, m_brclr, am_bitbranch, 0xA5},
    {0x04, m_brset, am_bitbranch, 0xA5},
    {0x05, m_brclr, am_bitbranch, 0xA5},
    {0x06, m_brset, am_bitbranch, 0xA5},
    {0x07, m_brclr, am_bitbranch, 0xA5},
    {0x08, m_brset, am_bitbranch, 0xA5},
    {0x09, m_brclr, am_bitbranch, 0xA5},
    {0x0A, m_brset, am_bitbranch, 0xA5},
    {0x0B, m_brclr, am_bitbranch, 0xA5},
    {0x0C, m_brset, am_bitbranch, 0xA5},
    {0x0D, m_brclr, am_bitbranch, 0xA5},
    {0x0E, m_brset, am_bitbranch, 0xA5},
    {0x0F, m_brclr, am_bitbranch, 0xA5},
    {0x10, m_bset, am_bit, 0x75},
    {0x11, m_bclr, am_bit, 0x75},
    {0x12, m_bset, am_bit, 0x75},
    {0x13, m_bclr, am_bit, 0x75},
    {0x14, m_bset, am_bit, 0x75},
    {0x15, m_bclr, am_bit, 0x75},
    {0x16, m_bset, am_bit, 0x75},
    {0x17, m_bclr, am_bit, 0x75},
    {0x18, m_bset, am_bit, 0x75},
    {0x19, m_bclr, am_bit, 0x75},
    {0x1A, m_bset, am_bit, 0x75},
    {0x1B, m_bclr, am_bit, 0x75},
    {0x1C, m_bset, am_bit, 0x75},
    {0x1D, m_bclr, am_bit, 0x75},
    {0x1E, m_bset, am_bit, 0x75},
    {0x1F, m_bclr, am_bit, 0x75},
    {0x20, m_bra, am_relative, 0x43},
    {0x21, m_brn, am_relative, 0x43},
    {0x22, m_bhi, am_relative, 0x43},
    {0x23, m_bls, am_relative, 0x43},
    {0x24, m_bcc, am_relative, 0x43},
    {0x24, m_bhs, am_relative, 0x43},
    {0x25, m_bcs, am_relative, 0x43},
    {0x25, m_blo, am_relative, 0x43},
    {0x26, m_bne, am_relative, 0x43},
    {0x27, m_beq, am_relative, 0x43},
    {0x28, m_bhcc, am_relative, 0x43},
    {0x29, m_bhcs, am_relative, 0x43},
    {0x2A, m_bpl, am_relative, 0x43},
    {0x2B, m_bmi, am_relative, 0x43},
    {0x2C, m_bmc, am_relative, 0x43},
    {0x2D, m_bms, am_relative, 0x43},
    {0x2E, m_bil, am_relative, 0x43},
    {0x2F, m_bih, am_relative, 0x43},
    {0x30, m_neg, am_direct, 0x65},
    {0x33, m_com, am_direct, 0x65},
    {0x34, m_lsr, am_direct, 0x65},
    {0x36, m_ror, am_direct, 0x65},
    {0x37, m_asr, am_direct, 0x65},
    {0x38, m_asl, am_direct, 0x65},
    {0x38, m_lsl, am_direct, 0x65},
    {0x39, m_rol, am_direct, 0x65},
    {0x3A, m_dec, am_direct, 0x65},
    {0x3C, m_inc, am_direct, 0x65},
    {0x3D, m_tst, am_direct, 0x64},
    {0x3F, m_clr, am_direct, 0x65},
    {0x40, m_nega, am_register, 0x43},
    {0x42, m_mul, am_inherent, 0x0B},
    {0x43, m_coma, am_register, 0x43},
    {0x44, m_lsra, am_register, 0x43},
    {0x46, m_rora, am_register, 0x43},
    {0x47, m_asra, am_register, 0x43},
    {0x48, m_asla, am_register, 0x43},
    {0x48, m_lsla, am_register, 0x43},
    {0x49, m_rola, am_register, 0x43},
    {0x4A, m_deca, am_register, 0x43},
    {0x4C, m_inca, am_register, 0x43},
    {0x4D, m_tsta, am_register, 0x43},
    {0x4F, m_clra, am_register, 0x43},
    {0x50, m_negx, am_register, 0x43},
    {0x53, m_comx, am_register, 0x43},
    {0x54, m_lsrx, am_register, 0x43},
    {0x56, m_rorx, am_register, 0x43},
    {0x57, m_asrx, am_register, 0x43},
    {0x58, m_aslx, am_register, 0x43},
    {0x58, m_lslx, am_register, 0x43},
    {0x59, m_rolx, am_register, 0x43},
    {0x5A, m_decx, am_register, 0x43},
    {0x5C, m_incx, am_register, 0x43},
    {0x5D, m_tstx, am_register, 0x43},
    {0x5F, m_clrx, am_register, 0x43},
    {0x60, m_neg, am_indexed8, 0x76},
    {0x63, m_com, am_indexed8, 0x76},
    {0x64, m_lsr, am_indexed8, 0x76},
    {0x66, m_ror, am_indexed8, 0x76},
    {0x67, m_asr, am_indexed8, 0x76},
    {0x68, m_asl, am_indexed8, 0x76},
    {0x68, m_lsl, am_indexed8, 0x76},
    {0x69, m_rol, am_indexed8, 0x76},
    {0x6A, m_dec, am_indexed8, 0x76},
    {0x6C, m_inc, am_indexed8, 0x76},
    {0x6D, m_tst, am_indexed8, 0x75},
    {0x6F, m_clr, am_indexed8, 0x76},
    {0x70, m_neg, am_indexed, 0x65},
    {0x73, m_com, am_indexed, 0x65},
    {0x74, m_lsr, am_indexed, 0x65},
    {0x76, m_ror, am_indexed, 0x65},
    {0x77, m_asr, am_indexed, 0x65},
    {0x78, m_asl, am_indexed, 0x65},
    {0x78, m_lsl, am_indexed, 0x65},
    {0x79, m_rol, am_indexed, 0x65},
    {0x7A, m_dec, am_indexed, 0x65},
    {0x7C, m_inc, am_indexed, 0x65},
    {0x7D, m_tst, am_indexed, 0x64},
    {0x7F, m_clr, am_indexed, 0x65},
    {0x80, m_rti, am_inherent, 0x99},
    {0x81, m_rts, am_inherent, 0x66},
    {0x83, m_swi, am_inherent, 0xBA},
    {0x8E, m_stop, am_inherent, 0x02},
    {0x8F, m_wait, am_inherent, 0x02},
    {0x97, m_tax, am_inherent, 0x22},
    {0x98, m_clc, am_inherent, 0x22},
    {0x99, m_sec, am_inherent, 0x22},
    {0x9A, m_cli, am_inherent, 0x22},
    {0x9B, m_sei, am_inherent, 0x22},
    {0x9C, m_rsp, am_inherent, 0x22},
    {0x9D, m_nop, am_inherent, 0x22},
    {0x9F, m_txa, am_inherent, 0x22},
    {0xA0, m_sub, am_immediate, 0x22},
    {0xA1, m_cmp, am_immediate, 0x22},
    {0xA2, m_sbc, am_immediate, 0x22},
    {0xA3, m_cpx, am_immediate, 0x22},
    {0xA4, m_and, am_immediate, 0x22},
    {0xA5, m_bit, am_immediate, 0x22},
    {0xA6, m_lda, am_immediate, 0x22},
    {0xA8, m_eor, am_immediate, 0x22},
    {0xA9, m_adc, am_immediate, 0x22},
    {0xAA, m_ora, am_immediate, 0x22},
    {0xAB, m_add, am_immediate, 0x22},
    {0xAD, m_bsr, am_relative, 0x86},
    {0xAE, m_ldx, am_immediate, 0x22},
    {0xB0, m_sub, am_direct, 0x43},
    {0xB1, m_cmp, am_direct, 0x43},
    {0xB2, m_sbc, am_direct, 0x43},
    {0xB3, m_cpx, am_direct, 0x43},
    {0xB4, m_and, am_direct, 0x43},
    {0xB5, m_bit, am_direct, 0x43},
    {0xB6, m_lda, am_direct, 0x43},
    {0xB7, m_sta, am_direct, 0x54},
    {0xB8, m_eor, am_direct, 0x43},
    {0xB9, m_adc, am_direct, 0x43},
    {0xBA, m_ora, am_direct, 0x43},
    {0xBB, m_add, am_direct, 0x43},
    {0xBC, m_jmp, am_direct, 0x32},
    {0xBD, m_jsr, am_direct, 0x75},
    {0xBE, m_ldx, am_direct, 0x43},
    {0xBF, m_stx, am_direct, 0x54},
    {0xC0, m_sub, am_extended, 0x54},
    {0xC1, m_cmp, am_extended, 0x54},
    {0xC2, m_sbc, am_extended, 0x54},
    {0xC3, m_cpx, am_extended, 0x54},
    {0xC4, m_and, am_extended, 0x54},
    {0xC5, m_bit, am_extended, 0x54},
    {0xC6, m_lda, am_extended, 0x54},
    {0xC7, m_sta, am_extended, 0x65},
    {0xC8, m_eor, am_extended, 0x54},
    {0xC9, m_adc, am_extended, 0x54},
    {0xCA, m_ora, am_extended, 0x54},
    {0xCB, m_add, am_extended, 0x54},
    {0xCC, m_jmp, am_extended, 0x43},
    {0xCD, m_jsr, am_extended, 0x86},
    {0xCE, m_ldx, am_extended, 0x54},
    {0xCF, m_stx, am_extended, 0x65},
    {0xD0, m_sub, am_indexed16, 0x65},
    {0xD1, m_cmp, am_indexed16, 0x65},
    {0xD2, m_sbc, am_indexed16, 0x65},
    {0xD3, m_cpx, am_indexed16, 0x65},
    {0xD4, m_and, am_indexed16, 0x65},
    {0xD5, m_bit, am_indexed16, 0x65},
    {0xD6, m_lda, am_indexed16, 0x65},
    {0xD7, m_sta, am_indexed16, 0x76},
    {0xD8, m_eor, am_indexed16, 0x65},
    {0xD9, m_adc, am_indexed16, 0x65},
    {0xDA, m_ora, am_indexed16, 0x65},
    {0xDB, m_add, am_indexed16, 0x65},
    {0xDC, m_jmp, am_indexed16, 0x54},
    {0xDD, m_jsr, am_indexed16, 0x97},
    {0xDE, m_ldx, am_indexed16, 0x65},
    {0xDF, m_stx, am_indexed16, 0x76},
    {0xE0, m_sub, am_indexed8, 0x54},
    {0xE1, m_cmp, am_indexed8, 0x54},
    {0xE2, m_sbc, am_indexed8, 0x54},
    {0xE3, m_cpx, am_indexed8, 0x54},
    {0xE4, m_and, am_indexed8, 0x54},
    {0xE5, m_bit, am_indexed8, 0x54},
    {0xE6, m_lda, am_indexed8, 0x54},
    {0xE7, m_sta, am_indexed8, 0x65},
    {0xE8, m_eor, am_indexed8, 0x54},
    {0xE9, m_adc, am_indexed8, 0x54},
    {0xEA, m_ora, am_indexed8, 0x54},
    {0xEB, m_add, am_indexed8, 0x54},
    {0xEC, m_jmp, am_indexed8, 0x43},
    {0xED, m_jsr, am_indexed8, 0x86},
    {0xEE, m_ldx, am_indexed8, 0x54},
    {0xEF, m_stx, am_indexed8, 0x65},
    {0xF0, m_sub, am_indexed, 0x43},
    {0xF1, m_cmp, am_indexed, 0x43},
    {0xF2, m_sbc, am_indexed, 0x43},
    {0xF3, m_cpx, am_indexed, 0x43},
    {0xF4, m_and, am_indexed, 0x43},
    {0xF5, m_bit, am_indexed, 0x43},
    {0xF6, m_lda, am_indexed, 0x43},
    {0xF7, m_sta, am_indexed, 0x54},
    {0xF8, m_eor, am_indexed, 0x43},
    {0xF9, m_adc, am_indexed, 0x43},
    {0xFA, m_ora, am_indexed, 0x43},
    {0xFB, m_add, am_indexed, 0x43},
    {0xFC, m_jmp, am_indexed, 0x32},
    {0xFD, m_jsr, am_indexed, 0x75},
    {0xFE, m_ldx, am_indexed, 0x43},
    {0xFF, m_stx, am_indexed, 0x54},
};
// 210 different opcodes plus 7 second names (0x24, 0x25, 0x38, 0x48, 0x58, 0x68, 0x78). Adding or
// dropping a row means changing this number too.
static_assert(std::size(kInstructions) == 217, "one row per opcode and alias");

// Compares each row with the one before it, starting at 1 so that i - 1 exists. Equal opcodes
// pass, as the alias pairs require.
constexpr bool instructionsordered() {
  for (std::size_t i = 1; i < std::size(kInstructions); ++i)
    if (kInstructions[i - 1].opcode > kInstructions[i].opcode) return false;
  return true;
}
// The order of two rows within an alias pair is not checked here: bhs before bcc would still
// compile, but would change which name comes first.
static_assert(instructionsordered(), "rows stand in opcode order");

// The number of a mnemonic written exactly (lower case), 0 when none.
constexpr int findmnemonic(std::string_view name) {
  for (int i = 1; i <= kMnemonicCount; ++i)
    if (kMnemonicNames[i] == name) return i;
  return 0;
}

// The index of the first row of a mnemonic in an addressing mode, or -1. (An index, not a
// pointer: compared with null, a pointer into the table is no constant expression under the
// undefined-behaviour sanitizer.)
constexpr int findinstruction(int mnemonic, AddrMode mode) {
  // For bit instructions the first match is the row of bit 0, whose opcode is the base to which 2
  // * n is added: m_bclr with am_bit gives index 17, opcode 0x11. An alias finds its own row, so
  // m_bhs gives index 37 although m_bcc at 36 has the same opcode.
  for (std::size_t i = 0; i < std::size(kInstructions); ++i)
    if (kInstructions[i].mnemonic == mnemonic && kInstructions[i].mode == mode) return static_cast<int>(i);
  // Index 0 is a real row (brset, bit 0), so callers must test for a negative result, not for
  // zero, before indexing. Pairs such as m_sta with am_immediate end here.
  return -1;
}

}  // namespace isa
