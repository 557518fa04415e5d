// The 68HC05 instruction set as the assembler encodes it: the mnemonic list and the opcode table.
//
// Each mnemonic is entered in the name table as an instruction whose data is its first
// opcode row; the rows of one mnemonic follow each other in the order immediate, direct,
// extended, indexed, indexed with 8-bit offset, indexed with 16-bit offset, each with its
// opcode, addressing mode and cycle count. The encoder walks them to find the form that
// fits an operand. The rows are derived at compile time from the one description of the
// instruction set (isa/hc05.h): its opcodes, and the assembler's own cycle counts by class.
#include <array>
#include <string_view>

#include "asm/context.h"
#include "isa/hc05.h"

namespace ca05 {

namespace {

// The cycle count of each row, by class of instruction; the modes are the rows a mnemonic of
// the class has, in row order. The counts are the assembler's own (tst as the other
// read-modify-write instructions).
struct CycleClass {
  std::string_view mnemonics;
  std::array<std::uint8_t, 6> modes;
  std::array<std::uint8_t, 6> cycles;
  int rows;
};

constexpr CycleClass kCycleClasses[] = {
    {"adc add and bit cmp cpx eor lda ldx ora sbc sub", {kImm, kDir, kExt, kIx, kIx1, kIx2}, {2, 3, 4, 3, 4, 5}, 6},
    {"sta stx", {kDir, kExt, kIx, kIx1, kIx2}, {4, 5, 4, 5, 6}, 5},
    {"jmp", {kDir, kExt, kIx, kIx1, kIx2}, {2, 3, 2, 3, 4}, 5},
    {"jsr", {kDir, kExt, kIx, kIx1, kIx2}, {5, 6, 5, 6, 7}, 5},
    {"asl asr clr com dec inc lsl lsr neg rol ror tst", {kDir, kIx, kIx1}, {5, 5, 6}, 3},
    {"asla aslx asra asrx clra clrx coma comx deca decx inca incx lsla lslx lsra lsrx nega negx rola rolx rora "
     "rorx tsta tstx", {kInh}, {3}, 1},
    {"clc cli nop rsp sec sei stop tax txa wait", {kInh}, {2}, 1},
    {"mul", {kInh}, {11}, 1},
    {"rti", {kInh}, {9}, 1},
    {"rts", {kInh}, {6}, 1},
    {"swi", {kInh}, {10}, 1},
    {"bcc bcs beq bhcc bhcs bhi bhs bih bil blo bls bmc bmi bms bne bpl bra brn", {kRel}, {3}, 1},
    {"bsr", {kRel}, {6}, 1},
    {"bclr bset", {kBit}, {5}, 1},
    {"brclr brset", {kBitRel}, {5}, 1},
};

constexpr bool listed(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    std::size_t end = list.find(' ');
    if (list.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

// The instruction set's addressing mode of an assembler mode.
constexpr isa::AddrMode isamode(std::uint8_t mode, std::uint8_t mnemonic) {
  switch (mode) {
    case kDir: return isa::am_direct;
    case kExt: return isa::am_extended;
    case kImm: return isa::am_immediate;
    case kBit: return isa::am_bit;
    case kIx: return isa::am_indexed;
    case kIx1: return isa::am_indexed8;
    case kIx2: return isa::am_indexed16;
    case kRel: return isa::am_relative;
    case kBitRel: return isa::am_bitbranch;
    default: return isa::findinstruction(mnemonic, isa::am_register) >= 0 ? isa::am_register : isa::am_inherent;
  }
}

constexpr int kRowCount = 189;

constexpr auto kTable = [] {
  std::array<OpcodeRow, kRowCount> table{};
  int n = 0;
  for (int m = 1; m <= isa::kMnemonicCount; ++m) {
    const CycleClass* cls = nullptr;
    for (const CycleClass& c : kCycleClasses)
      if (listed(c.mnemonics, isa::kMnemonicNames[m])) cls = &c;
    if (!cls) throw "a mnemonic without a cycle class";
    for (int i = 0; i < cls->rows; ++i) {
      int found = isa::findinstruction(m, isamode(cls->modes[i], static_cast<std::uint8_t>(m)));
      if (found < 0) throw "a cycle class names a mode the instruction set lacks";
      const isa::Instruction& insn = isa::kInstructions[found];
      if (n == kRowCount) throw "more rows than the table holds";
      table[n++] = {insn.opcode, static_cast<std::uint8_t>(m), cls->modes[i], cls->cycles[i]};
    }
  }
  if (n != kRowCount) throw "fewer rows than the table holds";
  return table;
}();

// Every row of the instruction set is reachable through the assembler's rows (its bit and alias
// rows through their first row).
constexpr bool everyinstructionencodable() {
  for (const isa::Instruction& insn : isa::kInstructions) {
    bool found = false;
    for (const OpcodeRow& row : kTable)
      found = found || (row.mnemonic == insn.mnemonic && isamode(row.mode, row.mnemonic) == insn.mode);
    if (!found) return false;
  }
  return true;
}
static_assert(everyinstructionencodable());

}  // namespace

const OpcodeRow* const kOpcodes = kTable.data();
const int kOpcodeCount = kRowCount;

void initcpu(AsmContext& ctx) {
  int row = 0;
  for (int m = 1; m <= isa::kMnemonicCount; ++m) {
    while (row < kOpcodeCount && kOpcodes[row].mnemonic != m) ++row;
    NameEntry e;
    e.kind = NameKind::instruction;
    e.firstrow = row;
    e.flags = kInstruction;
    addname(ctx, isa::kMnemonicNames[m], e);
  }
}

}  // namespace ca05
