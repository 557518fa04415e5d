// The opcode table through the decoder: every opcode byte's disassembly, length and cycles
// against a golden listing, the line assembler on every row, and operand naming.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/common/golden.h"
#include "kiv/base/decoder.h"
#include "kiv/base/lineasm.h"
#include "kiv/base/opcodes.h"
#include "kiv/base/registers.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

// Runs single instructions through the decoder and the line assembler at one fixed address and
// compares bytes, text, length and cycles. The golden listing pins down what decoding and
// executing give for every opcode byte, and the assembler is then checked as the inverse of the
// disassembler. Tables cover operand spelling, symbol names and error messages. Memory, registers,
// symbols and the message transcript all live in the Sim, so a test that must not see earlier
// effects creates a new one.
constexpr std::uint16_t origin = 0x0200;

// Operand bytes that survive the assembler's choice of the shortest form.
void placeinstruction(Sim& sim, std::uint8_t opcode) {
  // As an index offset 0x12 is not zero, so it cannot shrink to the form without an offset, and
  // 0x1234 does not fit in one byte, so a two-byte operand stays two bytes.
  sim.put(origin, {opcode, 0x12, 0x34});
}

TEST(Opcodes, EveryOpcodeByteAgainstGolden) {
  std::string listing;
  for (int op = 0; op < 256; ++op) {
    Sim sim;
    placeinstruction(sim, static_cast<std::uint8_t>(op));
    std::string text;
    // Disassembly comes first because its length tells whether the byte is an instruction at all.
    // Illegal ones are not executed and get "-" for size and cycles.
    std::uint16_t length = doinstr(sim.core, origin, dodisasm, &text);
    std::string cycles = "-";
    if (length != kIllegalInstr) {
      // A fixed X fixes where indexed operands land: with offset 0x12 the address is 0x52.
      sim.core.regs.x = 0x40;
      setpc(sim.core, origin);
      // Cycles are measured as the advance of the simulated time across the one instruction.
      std::uint32_t before = sim.time();
      EXPECT_EQ(doinstr(sim.core, origin, doexecute), length);
      cycles = std::to_string(sim.time() - before);
    }
    std::string size = length == kIllegalInstr ? "-" : std::to_string(length);
    listing += fmtstring("%+02hc  %p  %- 2p  %p\n", {op, size, cycles, text});
  }
  testing_support::expectgolden(listing, HC05_TEST_DATA "/golden/opcodes.txt");
}

TEST(Opcodes, TableShape) {
  auto rows = opcoderows();
  // 217 rows with 210 distinct opcodes leave 46 of the 256 byte values without a row.
  EXPECT_EQ(rows.size(), 217u);
  std::set<int> opcodes;
  for (const auto& row : rows) opcodes.insert(row.opcode);
  EXPECT_EQ(opcodes.size(), 210u);  // seven aliases share an opcode
  EXPECT_EQ(findopcode(0x9E), nullptr);
  // bhs shares opcode 0x24, but a lookup by opcode must settle on one name, here bcc.
  EXPECT_EQ(mnemtext(findopcode(0x24)->mnemonic), "bcc");
  EXPECT_EQ(findmnem("bhs"), m_bhs);
  // Mnemonics are case-sensitive, and 0 means not found.
  EXPECT_EQ(findmnem("LDA"), 0);
  EXPECT_EQ(findopmode(m_lsl, am_indexed)->opcode, 0x78);
}

// Every row's disassembly, with the row's own mnemonic, assembles back to the same bytes.
TEST(Opcodes, LineAssemblerInvertsEveryRow) {
  for (const OpcodeRow& row : opcoderows()) {
    Sim sim;
    placeinstruction(sim, row.opcode);
    std::string text;
    std::uint16_t length = doinstr(sim.core, origin, dodisasm, &text);
    std::string mnemonic(mnemtext(row.mnemonic));
    // The disassembler knows one name per opcode, so an alias is tested by putting the row's own
    // mnemonic before the operands: the bhs row prints as bcc, and the line becomes bhs with the
    // same target. This needs a space in the text even without operands, as in "aslx  ", or substr
    // would throw.
    std::string line = mnemonic + text.substr(text.find(' '));
    std::uint8_t expected[3];
    sim.core.mem.peekblock(expected, origin, 3);
    // The expected bytes are saved before this clears the memory, so bytes left from the first
    // placement cannot pass as the assembler's output.
    sim.put(origin, {0, 0, 0});
    // The cursor points into the string itself, so line must stay alive and unchanged until
    // asmline returns.
    sim.core.cursor = line.c_str();
    EXPECT_EQ(asmline(sim.core, origin), length) << line;
    std::uint8_t actual[3];
    sim.core.mem.peekblock(actual, origin, 3);
    // Only the instruction's own bytes are compared, since the saved copy still holds operand
    // filler after a shorter one.
    for (int i = 0; i < length; ++i) EXPECT_EQ(actual[i], expected[i]) << line << " byte " << i;
    EXPECT_EQ(sim.services.errors, 0) << sim.services.transcript;
  }
}

// The initializer_list only refers to its bytes, which live as long as the row built in the table.
// Pass rows by reference and do not keep copies beyond the table.
struct DisasmCase {
  std::initializer_list<int> bytes;
  const char* text;
};

void expectdisasm(Sim& sim, const DisasmCase& c) {
  sim.put(origin, c.bytes);
  std::string text;
  doinstr(sim.core, origin, dodisasm, &text);
  EXPECT_EQ(text, c.text);
}

// Branch targets count from the next instruction: brset is three bytes long, so 0x0203 with offset
// 0xFD (-3) gives 0x0200. A two-byte index offset is printed as signed, so 0xFFFF reads -1.
TEST(Opcodes, OperandTexts) {
  const DisasmCase cases[] = {
      {{0x9E}, "???   (0x9e)"},      {{0xB6, 0x80}, "lda   <0x80"},
      {{0xC6, 0x12, 0x34}, "lda   0x1234"}, {{0xE6, 0x05}, "lda   5,x"},
      {{0xF6}, "lda   0,x"},          {{0xA6, 0x0A}, "lda   #0x0a"},
      {{0x06, 0x10, 0xFD}, "brset 3, <0x10, 0x0200"},
      {{0x24, 0x00}, "bcc   0x0202"},  {{0x38, 0x01}, "asl   <0x01"},
      {{0x58}, "aslx  "},              {{0xD6, 0xFF, 0xFF}, "lda   -1,x"},
  };
  for (const auto& c : cases) {
    Sim sim;
    expectdisasm(sim, c);
  }
}

// Data operands take a nearby lower symbol plus a decimal distance, however large: 0xF000 - 0x1000
// = 57344. The target 0x0204 stays a number although "here" is only four bytes below.
TEST(Opcodes, SymbolsNameOperands) {
  Sim sim;
  sim.core.syms.defsym("buf", 0x7E);
  sim.core.syms.defsym("here", 0x0200);
  sim.core.syms.defsym("far", 0x1000);
  const DisasmCase cases[] = {
      {{0xB6, 0x80}, "lda   <buf+2"},
      {{0xB6, 0x7E}, "lda   <buf"},
      {{0x06, 0x81, 0xFD}, "brset 3, <buf+3, here"},
      {{0x20, 0x02}, "bra   0x0204"},  // a branch target needs an exact symbol
      {{0xCD, 0xF0, 0x00}, "jsr   far+57344"},
  };
  for (const auto& c : cases) expectdisasm(sim, c);
}

// Cutting the text must not change the returned length of 3, which callers use to find the next
// instruction.
TEST(Opcodes, LongSymbolNamesAreCut) {
  Sim sim;
  sim.core.syms.defsym(std::string(2000, 'n'), 0x10);
  sim.put(origin, {0x06, 0x10, 0xFD});
  std::string text;
  EXPECT_EQ(doinstr(sim.core, origin, dodisasm, &text), 3);
  EXPECT_EQ(text.size(), kMaxDisasm);
}

TEST(Opcodes, IllegalOpcodeChangesNothing) {
  Sim sim;
  sim.put(origin, {0x9E});
  setpc(sim.core, origin);
  // Taken after PC is set, so the comparison below sees only what doinstr itself changes.
  RegBlock before = saveregs(sim.core);
  EXPECT_EQ(doinstr(sim.core, origin, dodisasm | doexecute), kIllegalInstr);
  EXPECT_EQ(sim.time(), 0u);
  EXPECT_EQ(std::memcmp(&before, &sim.core.regs, sizeof before), 0);
}

// The result is the instruction's length, or the value when the line is a plain expression, as
// "2+3" gives 5. An empty byte list means that memory is not checked.
struct AsmCase {
  const char* line;
  std::int32_t result;
  std::initializer_list<int> bytes;
  const char* transcript;
};

// The shortest form that fits is chosen: offset 0 needs no operand byte, 5 needs one, and 300
// needs two (0x01, 0x2C). In the rejected rows the result is 1 and the message tells the failure.
// "bra 0x300" fails because 0x300 - 0x202 = 254 exceeds the signed byte's 127.
TEST(Opcodes, LineAssemblerForms) {
  const AsmCase cases[] = {
      {"lda 0,x", 1, {0xF6}, ""},
      {"lda 5,x", 2, {0xE6, 0x05}, ""},
      {"lda 300,x", 3, {0xD6, 0x01, 0x2C}, ""},
      {"lda 0x80", 2, {0xB6, 0x80}, ""},
      {"lda 0x1234", 3, {0xC6, 0x12, 0x34}, ""},
      {"lda <0x100", 1, {}, "#error: value too large\n"},
      {"lda #-1", 2, {0xA6, 0xFF}, ""},
      {"lda #256", 1, {}, "#error: value too large\n"},
      {"  bhs 0x200", 2, {0x24, 0xFE}, ""},
      {"lsl <0x10", 2, {0x38, 0x10}, ""},
      {"lslx", 1, {0x58}, ""},
      {"brset 3,<0x10,0x200", 3, {0x06, 0x10, 0xFD}, ""},
      {"bclr 7, 0x20", 2, {0x1F, 0x20}, ""},
      {"brset 8,0x10,0", 1, {}, "#error: value too large\n"},
      {"brset 1 0x10", 1, {}, "#error: syntax error\n"},
      {"bra 0x300", 1, {}, "#error: offset too large\n"},
      {"LDA #1", 1, {}, "#error: illegal instruction\n"},
      {"stx #1", 1, {}, "#error: uncompatible addressing mode\n"},
      {"lda 5,y", 1, {}, "#error: incorrect index register\n"},
      {"jmp 0x1234", 3, {0xCC, 0x12, 0x34}, ""},
      {"2+3", 5, {}, ""},
      {"start: nop", 1, {0x9D}, ""},
      {"alone:", 0, {}, ""},
  };
  for (const auto& c : cases) {
    Sim sim;
    sim.core.cursor = c.line;
    EXPECT_EQ(asmline(sim.core, origin), c.result) << c.line;
    EXPECT_EQ(sim.services.transcript, c.transcript) << c.line;
    std::uint16_t at = origin;
    for (int b : c.bytes) EXPECT_EQ(sim.core.mem.peekbyte(at++), b) << c.line;
  }
}

// Labels are defined before the operand is read, so a line can branch to its own label: 0x0200 -
// 0x0202 = -2, stored as 0xFE.
TEST(Opcodes, LabelsAreDefinedAtTheAddress) {
  Sim sim;
  sim.core.cursor = "loop: top: bra loop";
  EXPECT_EQ(asmline(sim.core, origin), 2);
  EXPECT_EQ(sim.core.syms.rensym("loop")->value, origin);
  EXPECT_EQ(sim.core.syms.rensym("top")->value, origin);
  EXPECT_EQ(sim.core.mem.peekbyte(origin + 1), 0xFE);
  std::string longname = std::string(64, 'q') + ": nop";
  sim.core.cursor = longname.c_str();
  EXPECT_EQ(asmline(sim.core, origin), 1);
  EXPECT_EQ(sim.services.transcript, "#error: name too long\n");
}

}  // namespace

namespace {

// The lowest 32-bit target minus 0x0202 leaves the 32-bit range, so the distance check must not
// depend on a wrapped difference. It is written as -2147483647-1 because 2147483648 does not fit
// in a signed 32-bit number.
TEST(Opcodes, FarBranchTargetsAreRejected) {
  for (const char* line : {"bra 0x7fffffff", "bra -2147483647-1", "brclr 0,0,-2147483647-1"}) {
    Sim sim;
    sim.core.cursor = line;
    EXPECT_EQ(asmline(sim.core, 0x0200), 1) << line;
    EXPECT_EQ(sim.services.transcript, "#error: offset too large\n") << line;
  }
}

}  // namespace
